<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="fr">
<context>
    <name>CallNotification</name>
    <message>
        <location filename="../controller/CallNotification.cpp" line="+48"/>
        <source>Décrocher</source>
        <translation>Opnemen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Raccrocher</source>
        <translation>Ophangen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Répondre</source>
        <translation>Oproep beantwoorden</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <location filename="../forms/Configuration.ui" line="+14"/>
        <source>Configuration</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Authentification sécurisée</source>
        <translation>&amp;Beveiligde authenticatie</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Décroché automatique</source>
        <translation>&amp;Automatisch opnemen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les &amp;logs</source>
        <translation>&amp;Logboek inschakelen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;VOIR</source>
        <translation>B&amp;EKIJKEN</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Garder les visites</source>
        <translation>Bezoeken be&amp;waren</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>0 : aucun historique, ni image des visiteurs</source>
        <translation>0: geen geschiedenis en geen beelden van bezoekers</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Jamais</source>
        <translation>Nooit</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> jours</source>
        <translation> dagen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Heures calmes</source>
        <translation>&amp;Stille uren</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>D&amp;e</source>
        <translation>&amp;Van</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;à</source>
        <translation>t&amp;ot</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Son</source>
        <translation>Geluid</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Sonnerie</source>
        <translation>Bel&amp;toon</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>V&amp;olume de la sonnerie</source>
        <translation>Vol&amp;ume van de beltoon</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../windows/Configuration.cpp" line="+233"/>
        <source>Essa&amp;yer</source>
        <translation>&amp;Proberen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Haut-&amp;parleur</source>
        <translation>Lu&amp;idspreker</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Volume de la &amp;conversation</source>
        <translation>&amp;Gespreksvolume</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&amp;Microphone</source>
        <translation>&amp;Microfoon</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Démarrer avec la sessio&amp;n</source>
        <translation>Sta&amp;rten met de sessie</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>&amp;Fermer</source>
        <translation>Sluite&amp;n</translation>
    </message>
    <message>
        <location filename="../windows/Configuration.cpp" line="-198"/>
        <source>Par défaut du système</source>
        <translation>Systeemstandaard</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (absent)</source>
        <translation>%1 (niet aangesloten)</translation>
    </message>
    <message>
        <location line="+124"/>
        <source>Aucun programme n&apos;a pu ouvrir le journal. Son fichier :</source>
        <translation>Geen programma kon het logboek openen. Het bestand:</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Arrê&amp;ter</source>
        <translation>Sto&amp;ppen</translation>
    </message>
</context>
<context>
    <name>ConnectionStatus</name>
    <message>
        <location filename="../controller/ConnectionStatus.cpp" line="+73"/>
        <source>Connexion rétablie : les visiteurs peuvent de nouveau vous appeler.</source>
        <translation>Verbinding hersteld: bezoekers kunnen u weer bellen.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. Nouvelle tentative en cours.</source>
        <translation>Verbinding met de server verbroken: bezoekers kunnen u niet bellen. Nieuwe poging bezig.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+64"/>
        <source>Visite manquée à %1</source>
        <translation>Gemist bezoek om %1</translation>
    </message>
    <message>
        <location line="-45"/>
        <source>Ne pas déranger</source>
        <translation>Niet storen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ne pas déranger jusqu&apos;à %1 (heures calmes)</source>
        <translation>Niet storen tot %1 (stille uren)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Inscription en cours : les appels ne sont pas encore reçus.</source>
        <translation>Registratie bezig: oproepen worden nog niet ontvangen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion au serveur en cours…</source>
        <translation>Verbinding met de server wordt gemaakt…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connecté avec le numéro : %1</source>
        <translation>Verbonden met het nummer: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours.</source>
        <translation>Server onbereikbaar: oproepen worden niet ontvangen. Nieuwe poging bezig.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion refusée par le serveur : les appels ne sont pas reçus.</source>
        <translation>Verbinding geweigerd door de server: oproepen worden niet ontvangen.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 visites manquées, la dernière à %2</source>
        <translation>%1 gemiste bezoeken, de laatste om %2</translation>
    </message>
</context>
<context>
    <name>Mainappli</name>
    <message>
        <location filename="../call/Mainappli.cpp" line="+107"/>
        <source>Initialisation de l&apos;appel</source>
        <translation>Oproep wordt opgezet</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>P</source>
        <comment>key of the talk button</comment>
        <translation>S</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>O</source>
        <comment>key of the door button</comment>
        <translation>O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Esc</source>
        <comment>key of the hang-up button</comment>
        <translation>Esc</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>Domivox - Appel de l&apos;interphone</source>
        <translation>Domivox - Oproep van de intercom</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Parler au visiteur</source>
        <translation>Met de bezoeker spreken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouvrir la porte</source>
        <translation>De deur openen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Ophangen</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Le visiteur ne peut être ni vu ni entendu : le réseau entre l&apos;interphone et ce PC ne laisse passer ni l&apos;image ni le son. La porte peut encore être ouverte.</source>
        <translation>De bezoeker is niet te zien en niet te horen: het netwerk tussen de intercom en deze pc laat geen beeld en geen geluid door. De deur kan nog steeds worden geopend.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Image interrompue</source>
        <translation>Beeld onderbroken</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Cet appel va être coupé : un appel dure au plus %1 minutes.</source>
        <translation>Deze oproep wordt zo beëindigd: een oproep duurt hooguit %1 minuten.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Appel en cours</source>
        <translation>Oproep bezig</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cliquer pour parler</source>
        <translation>Klik om te spreken</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Fin d&apos;appel</source>
        <translation>Oproep beëindigd</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+22"/>
        <source>Communication établie</source>
        <translation>Verbinding tot stand gebracht</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+81"/>
        <source>La porte est ouverte</source>
        <translation>De deur is open</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>La porte n&apos;a pas pu être ouverte</source>
        <translation>De deur kon niet worden geopend</translation>
    </message>
    <message>
        <location filename="../forms/Mainappli.ui" line="+251"/>
        <location filename="../call/Mainappli.cpp" line="-223"/>
        <source>Durée de la communication</source>
        <translation>Gespreksduur</translation>
    </message>
</context>
<context>
    <name>MultimediaTest</name>
    <message>
        <location filename="../forms/MultimediaTest.ui" line="+14"/>
        <source>Test audio</source>
        <translation>Audiotest</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Test microphone</source>
        <translation>Microfoontest</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Niveau du microphone</source>
        <translation>Microfoonniveau</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Sluiten</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+51"/>
        <source>Microphone détecté</source>
        <translation>Microfoon gedetecteerd</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>Geen microfoon</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+5"/>
        <source>Microphone : %1</source>
        <translation>Microfoon: %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>par défaut du système</source>
        <translation>systeemstandaard</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone choisi absent (%1), à sa place : %2</source>
        <translation>Gekozen microfoon niet aangesloten (%1), in plaats daarvan: %2</translation>
    </message>
</context>
<context>
    <name>SaisieCodes</name>
    <message>
        <location filename="../forms/SaisieCodes.ui" line="+159"/>
        <source>Codes</source>
        <translation>Codes</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+3"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+3"/>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Ctrl+Alt+#</source>
        <translation>Ctrl+Alt+#</translation>
    </message>
</context>
<context>
    <name>SessionStart</name>
    <message>
        <location filename="../core/SessionStart.cpp" line="+54"/>
        <source>Le démarrage avec la session ne peut pas être modifié dans le registre.</source>
        <translation>Het starten met de sessie kan niet in het register worden gewijzigd.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>L&apos;entrée de démarrage avec la session « %1 » ne peut pas être modifiée.</source>
        <translation>Het opstartitem van de sessie ‘%1’ kan niet worden gewijzigd.</translation>
    </message>
</context>
<context>
    <name>TrayVisits</name>
    <message>
        <location filename="../controller/TrayVisits.cpp" line="+32"/>
        <location line="+21"/>
        <source>Ne pas déranger</source>
        <translation>Niet storen</translation>
    </message>
    <message numerus="yes">
        <location line="-7"/>
        <source>Visites (%n manquée(s))</source>
        <translation>
            <numerusform>Bezoeken (%n gemist)</numerusform>
            <numerusform>Bezoeken (%n gemist)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Visites</source>
        <translation>Bezoeken</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <location filename="../forms/UserSettings.ui" line="+20"/>
        <source>Domivox - Configuration</source>
        <translation>Domivox - Configuratie</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&amp;Langue</source>
        <translation>&amp;Taal</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Merci de saisir votre adresse &amp;e-mail</source>
        <translation>Voer uw &amp;e-mailadres in</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Le &amp;numéro de téléphone appelé par la platine</source>
        <translation>Het telefoon&amp;nummer dat het deurpaneel belt</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Téléphone</source>
        <translation>Telefoon</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Volgende</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Impossible de joindre le serveur. Vérifiez votre connexion internet : nouvelle tentative en cours.</source>
        <translation>De server is niet bereikbaar. Controleer uw internetverbinding: nieuwe poging bezig.</translation>
    </message>
    <message>
        <location filename="../controller/UserSettings.cpp" line="+125"/>
        <source>Domivox</source>
        <translation>Domivox</translation>
    </message>
    <message>
        <location line="+149"/>
        <source>Vos réglages n&apos;ont pas pu être enregistrés dans le dossier %1 : il est protégé en écriture ou plein. Ils valent jusqu&apos;à la fermeture du programme.</source>
        <translation>Uw instellingen konden niet worden opgeslagen in de map %1: deze is tegen schrijven beveiligd of vol. Ze gelden tot het programma wordt gesloten.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Au prochain démarrage, l&apos;inscription reprendra où elle en était avant.</source>
        <translation>Bij de volgende start gaat de registratie verder waar die was.</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Saisissez votre adresse e-mail.</source>
        <translation>Voer uw e-mailadres in.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cette adresse e-mail n&apos;est pas valide : elle s&apos;écrit comme nom@exemple.fr.</source>
        <translation>Dit e-mailadres is niet geldig: het wordt geschreven als naam@voorbeeld.nl.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Saisissez le numéro de téléphone appelé par la platine.</source>
        <translation>Voer het telefoonnummer in dat het deurpaneel belt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ce numéro n&apos;est pas valide : il s&apos;écrit avec des chiffres, un « + » en tête s&apos;il le faut.</source>
        <translation>Dit nummer is niet geldig: het bestaat uit cijfers, zo nodig met een ‘+’ vooraan.</translation>
    </message>
    <message>
        <location line="+199"/>
        <source>Une visite pendant les heures calmes. Cliquez pour décrocher</source>
        <translation>Een bezoek tijdens de stille uren. Klik om op te nemen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Une visite pendant « Ne pas déranger ». Cliquez pour décrocher</source>
        <translation>Een bezoek tijdens ‘Niet storen’. Klik om op te nemen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Un appel n&apos;a pas pu être établi : l&apos;adresse de l&apos;interphone envoyée par le serveur n&apos;est pas valide.</source>
        <translation>Een oproep kon niet tot stand worden gebracht: het adres van de intercom dat de server stuurde is ongeldig.</translation>
    </message>
    <message>
        <location line="-69"/>
        <source>Une mise à jour est disponible.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Télécharger la nouvelle version&lt;/a&gt;</source>
        <translation>Er is een update beschikbaar.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;De nieuwe versie downloaden&lt;/a&gt;</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Un visiteur sonne. Cliquez pour décrocher</source>
        <translation>Er belt een bezoeker. Klik om op te nemen</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>Appel en cours</source>
        <translation>Oproep bezig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fin d&apos;appel</source>
        <translation>Oproep beëindigd</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>L&apos;appel n&apos;a pas pu être préparé : le dossier temporaire %1 est plein ou protégé en écriture.</source>
        <translation>De oproep kon niet worden voorbereid: de tijdelijke map %1 is vol of tegen schrijven beveiligd.</translation>
    </message>
    <message>
        <source>L&apos;appel avec l&apos;interphone a été coupé par une erreur. Domivox a redémarré et attend le prochain visiteur.</source>
        <translation>Het gesprek met de intercom is door een fout afgebroken. Domivox is opnieuw gestart en wacht op de volgende bezoeker.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Communication avec l&apos;interphone impossible !</source>
        <translation>Geen verbinding met de intercom mogelijk!</translation>
    </message>
    <message>
        <location line="+219"/>
        <source>Version : </source>
        <translation>Versie: </translation>
    </message>
    <message>
        <location line="-23"/>
        <location line="+39"/>
        <source>Langues</source>
        <translation>Talen</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Reconfigurer l&apos;application</source>
        <translation>Applicatie opnieuw instellen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tester le microphone</source>
        <translation>Microfoon testen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Configuration</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quitter</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Quitter l&apos;application pour prendre en compte les changements.</source>
        <translation>Sluit de applicatie af om de wijzigingen toe te passen.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Un appel n&apos;a pas pu être établi : la demande envoyée par le serveur n&apos;est pas valide.</source>
        <translation>Een oproep kon niet tot stand worden gebracht: het verzoek van de server is niet geldig.</translation>
    </message>
</context>
<context>
    <name>VideoPictureWidget</name>
    <message>
        <location filename="../call/VideoPictureWidget.cpp" line="+32"/>
        <source>En attente de l&apos;image</source>
        <translation>Wachten op het beeld</translation>
    </message>
</context>
<context>
    <name>VisitHistory</name>
    <message>
        <location filename="../core/VisitHistory.cpp" line="+74"/>
        <source>pas un objet JSON</source>
        <translation>geen JSON-object</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>heure illisible</source>
        <translation>onleesbare tijd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>issue inconnue</source>
        <translation>onbekende afloop</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Le dossier de l&apos;historique « %1 » ne peut pas être créé.</source>
        <translation>De geschiedenismap ‘%1’ kan niet worden aangemaakt.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>La visite ne peut pas être enregistrée dans « %1 » : %2</source>
        <translation>Het bezoek kan niet worden opgeslagen in ‘%1’: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>trop grand</source>
        <translation>te groot</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>La visite « %1 » est illisible (%2) ; le fichier est laissé tel quel.</source>
        <translation>Het bezoek ‘%1’ is onleesbaar (%2); het bestand blijft ongewijzigd.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>L&apos;historique « %1 » n&apos;a pas pu être entièrement effacé.</source>
        <translation>De geschiedenis ‘%1’ kon niet volledig worden gewist.</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>L&apos;historique des visites n&apos;est pas utilisé : le dossier « %1 » n&apos;est pas sûr (%2).</source>
        <translation>De bezoekgeschiedenis wordt niet gebruikt: de map ‘%1’ is niet veilig (%2).</translation>
    </message>
</context>
<context>
    <name>VisitHistoryWindow</name>
    <message>
        <location filename="../forms/VisitHistoryWindow.ui" line="+14"/>
        <source>Visites</source>
        <translation>Bezoeken</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Heure</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Platine</source>
        <translation>Deurpaneel</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Issue</source>
        <translation>Afloop</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Durée</source>
        <translation>Duur</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Porte</source>
        <translation>Deur</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>&amp;Effacer l&apos;historique</source>
        <translation>Geschiedenis &amp;wissen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Sluiten</translation>
    </message>
    <message>
        <location filename="../windows/VisitHistoryWindow.cpp" line="+41"/>
        <source>Manquée (ne pas déranger)</source>
        <translation>Gemist (niet storen)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Manquée (heures calmes)</source>
        <translation>Gemist (stille uren)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manquée</source>
        <translation>Gemist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue</source>
        <translation>Beantwoord</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue automatiquement</source>
        <translation>Automatisch beantwoord</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refusée</source>
        <translation>Geweigerd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Échouée</source>
        <translation>Mislukt</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Ouverte</source>
        <translation>Geopend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouverte (touche %1)</source>
        <translation>Geopend (toets %1)</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>L&apos;historique des visites est désactivé dans les options.</source>
        <translation>De bezoekgeschiedenis is uitgeschakeld in de opties.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucune visite.</source>
        <translation>Geen bezoeken.</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n visite(s), la plus récente en premier.</source>
        <translation>
            <numerusform>%n bezoek, het nieuwste eerst.</numerusform>
            <numerusform>%n bezoeken, het nieuwste eerst.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Pas d&apos;image pour cette visite.</source>
        <translation>Geen beeld van dit bezoek.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Effacer l&apos;historique</source>
        <translation>Geschiedenis wissen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Effacer toutes les visites et leurs images ?</source>
        <translation>Alle bezoeken en hun beelden wissen?</translation>
    </message>
</context>
<context>
    <name>d_trayinfo</name>
    <message>
        <location filename="../forms/d_trayinfo.ui" line="+132"/>
        <source>Domivox - Appel</source>
        <translation>Domivox - Oproep</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Nouvel appel</source>
        <translation>Nieuwe oproep</translation>
    </message>
    <message>
        <location filename="../controller/d_trayinfo.cpp" line="+48"/>
        <source>Return</source>
        <comment>key of the answer button</comment>
        <translation>Return</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Décrocher</source>
        <translation>Opnemen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Weigeren</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Esc</source>
        <comment>key of the decline button</comment>
        <translation>Esc</translation>
    </message>
</context>
<context>
    <name>dialog_error</name>
    <message>
        <location filename="../forms/dialog_error.ui" line="+14"/>
        <location filename="../windows/dialog_error.cpp" line="+44"/>
        <source>Avertissement</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <location filename="../windows/dialog_error.cpp" line="+0"/>
        <source>Information</source>
        <translation>Informatie</translation>
    </message>
</context>
<context>
    <name>error_connexion</name>
    <message>
        <location filename="../forms/error_connexion.ui" line="+14"/>
        <source>Erreur technique</source>
        <translation>Technische fout</translation>
    </message>
    <message>
        <location filename="../windows/error_connexion.cpp" line="+23"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Impossible de contacter nos serveurs.&lt;br/&gt;Veuillez vérifier que votre connexion internet est opérationnelle.&lt;br/&gt;&lt;br/&gt;Port utilisé : &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domaine : &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Onze servers zijn niet bereikbaar.&lt;br/&gt;Controleer of uw internetverbinding werkt.&lt;br/&gt;&lt;br/&gt;Gebruikte poort: &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domein: &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>userInfo</name>
    <message>
        <location filename="../forms/userInfo.ui" line="+27"/>
        <source>L&apos;application est configurée avec ce numéro de téléphone : </source>
        <translation>De applicatie is ingesteld met dit telefoonnummer: </translation>
    </message>
    <message>
        <location line="+31"/>
        <source>&amp;Reconfigurer</source>
        <translation>&amp;Opnieuw instellen</translation>
    </message>
    <message>
        <location filename="../windows/userInfo.cpp" line="+14"/>
        <location line="+23"/>
        <source>Domivox - Reconfigurer</source>
        <translation>Domivox - Opnieuw instellen</translation>
    </message>
</context>
<context>
    <name>usersettings_code</name>
    <message>
        <location filename="../forms/usersettings_code.ui" line="+14"/>
        <source>Form</source>
        <translation>Activeringscode</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Un mail vient de vous être envoyé. &lt;/p&gt;&lt;p&gt;Merci de saisir ci-dessous le code d&apos;activation :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Er is zojuist een e-mail naar u verzonden. &lt;/p&gt;&lt;p&gt;Voer hieronder de activeringscode in:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>&amp;Précedent</source>
        <translation>V&amp;orige</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Volgende</translation>
    </message>
    <message>
        <location filename="../controller/usersettings_code.cpp" line="+16"/>
        <source>Code d&apos;activation</source>
        <translation>Activeringscode</translation>
    </message>
</context>
<context>
    <name>Deployment</name>
    <message>
        <location filename="../core/Deployment.cpp" line="+48"/>
        <source>%1 : %2 doit être un nom d&apos;hôte ou une adresse seuls (sans port, chemin ni utilisateur)</source>
        <translation>%1: %2 moet alleen een hostnaam of adres zijn (zonder poort, pad of gebruiker)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 : %2 doit être une adresse http ou https avec un hôte</source>
        <translation>%1: %2 moet een http- of https-adres met een host zijn</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 manque ou est vide</source>
        <translation>%1: %2 ontbreekt of is leeg</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 : le fichier de déploiement est absent</source>
        <translation>%1: het implementatiebestand ontbreekt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 : le fichier de déploiement ne peut pas être lu</source>
        <translation>%1: het implementatiebestand kan niet worden gelezen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 doit être 0x suivi de 16 chiffres hexadécimaux</source>
        <translation>%1: %2 moet 0x zijn, gevolgd door 16 hexadecimale cijfers</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 : %2 désigne %3, absent ou illisible</source>
        <translation>%1: %2 verwijst naar %3, dat ontbreekt of onleesbaar is</translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <location filename="../app/StartChecks.cpp" line="+73"/>
        <source>Domivox ne peut pas démarrer : son installation est incomplète.</source>
        <translation>Domivox kan niet starten: de installatie is onvolledig.</translation>
    </message>
</context>
<context>
    <name>RegularFiles</name>
    <message>
        <location filename="../core/RegularFiles.cpp" line="+26"/>
        <source>pas un fichier ordinaire</source>
        <translation>geen gewoon bestand</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>trop grand</source>
        <translation>te groot</translation>
    </message>
    <message>
        <location line="+50"/>
        <location line="+12"/>
        <source>un lien vers un autre endroit</source>
        <translation>een koppeling naar een andere plaats</translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+12"/>
        <source>pas un dossier</source>
        <translation>geen map</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>il appartient à un autre utilisateur</source>
        <translation>hij is van een andere gebruiker</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>d&apos;autres utilisateurs peuvent y écrire</source>
        <translation>andere gebruikers kunnen erin schrijven</translation>
    </message>
</context>
</TS>
