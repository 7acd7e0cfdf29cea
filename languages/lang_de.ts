<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="fr">
<context>
    <name>CallNotification</name>
    <message>
        <location filename="../controller/CallNotification.cpp" line="+48"/>
        <source>Décrocher</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Raccrocher</source>
        <translation>Auflegen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Répondre</source>
        <translation>Anruf annehmen</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <location filename="../forms/Configuration.ui" line="+14"/>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Authentification sécurisée</source>
        <translation>&amp;Sichere Authentifizierung</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Décroché automatique</source>
        <translation>&amp;Automatisch annehmen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les &amp;logs</source>
        <translation>&amp;Protokoll aktivieren</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;VOIR</source>
        <translation>A&amp;NZEIGEN</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Garder les visites</source>
        <translation>&amp;Besuche aufbewahren</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>0 : aucun historique, ni image des visiteurs</source>
        <translation>0: kein Verlauf und keine Bilder der Besucher</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Jamais</source>
        <translation>Nie</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> jours</source>
        <translation> Tage</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Heures calmes</source>
        <translation>&amp;Ruhezeiten</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>D&amp;e</source>
        <translation>&amp;Von</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;à</source>
        <translation>b&amp;is</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Son</source>
        <translation>Ton</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Sonnerie</source>
        <translation>&amp;Klingelton</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>V&amp;olume de la sonnerie</source>
        <translation>Lautstärke des Klingel&amp;tons</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../windows/Configuration.cpp" line="+233"/>
        <source>Essa&amp;yer</source>
        <translation>Pr&amp;obieren</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Haut-&amp;parleur</source>
        <translation>&amp;Lautsprecher</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Volume de la &amp;conversation</source>
        <translation>&amp;Gesprächslautstärke</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&amp;Microphone</source>
        <translation>&amp;Mikrofon</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Démarrer avec la sessio&amp;n</source>
        <translation>Mit der Sit&amp;zung starten</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>&amp;Fermer</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <location filename="../windows/Configuration.cpp" line="-198"/>
        <source>Par défaut du système</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (absent)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <location line="+124"/>
        <source>Aucun programme n&apos;a pu ouvrir le journal. Son fichier :</source>
        <translation>Kein Programm konnte das Protokoll öffnen. Seine Datei:</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Arrê&amp;ter</source>
        <translation>St&amp;opp</translation>
    </message>
</context>
<context>
    <name>ConnectionStatus</name>
    <message>
        <location filename="../controller/ConnectionStatus.cpp" line="+73"/>
        <source>Connexion rétablie : les visiteurs peuvent de nouveau vous appeler.</source>
        <translation>Verbindung wiederhergestellt: Besucher können Sie wieder anrufen.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. Nouvelle tentative en cours.</source>
        <translation>Verbindung zum Server verloren: Besucher können Sie nicht anrufen. Neuer Versuch läuft.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+64"/>
        <source>Visite manquée à %1</source>
        <translation>Verpasster Besuch um %1</translation>
    </message>
    <message>
        <location line="-45"/>
        <source>Ne pas déranger</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ne pas déranger jusqu&apos;à %1 (heures calmes)</source>
        <translation>Nicht stören bis %1 (Ruhezeiten)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Inscription en cours : les appels ne sont pas encore reçus.</source>
        <translation>Registrierung läuft: Anrufe werden noch nicht empfangen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion au serveur en cours…</source>
        <translation>Verbindung zum Server wird hergestellt…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connecté avec le numéro : %1</source>
        <translation>Verbunden mit der Nummer: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours.</source>
        <translation>Server nicht erreichbar: Anrufe werden nicht empfangen. Neuer Versuch läuft.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion refusée par le serveur : les appels ne sont pas reçus.</source>
        <translation>Verbindung vom Server abgelehnt: Anrufe werden nicht empfangen.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 visites manquées, la dernière à %2</source>
        <translation>%1 verpasste Besuche, der letzte um %2</translation>
    </message>
</context>
<context>
    <name>Mainappli</name>
    <message>
        <location filename="../call/Mainappli.cpp" line="+107"/>
        <source>Initialisation de l&apos;appel</source>
        <translation>Anruf wird aufgebaut</translation>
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
        <translation>T</translation>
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
        <translation>Domivox - Anruf der Gegensprechanlage</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Parler au visiteur</source>
        <translation>Mit dem Besucher sprechen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouvrir la porte</source>
        <translation>Tür öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Auflegen</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Le visiteur ne peut être ni vu ni entendu : le réseau entre l&apos;interphone et ce PC ne laisse passer ni l&apos;image ni le son. La porte peut encore être ouverte.</source>
        <translation>Der Besucher ist weder zu sehen noch zu hören: Das Netzwerk zwischen der Sprechanlage und diesem PC lässt weder Bild noch Ton durch. Die Tür kann trotzdem geöffnet werden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Image interrompue</source>
        <translation>Bild unterbrochen</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Cet appel va être coupé : un appel dure au plus %1 minutes.</source>
        <translation>Dieser Anruf wird gleich beendet: Ein Anruf dauert höchstens %1 Minuten.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Appel en cours</source>
        <translation>Anruf läuft</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cliquer pour parler</source>
        <translation>Zum Sprechen klicken</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Fin d&apos;appel</source>
        <translation>Anruf beendet</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+22"/>
        <source>Communication établie</source>
        <translation>Verbindung hergestellt</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+81"/>
        <source>La porte est ouverte</source>
        <translation>Die Tür ist offen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>La porte n&apos;a pas pu être ouverte</source>
        <translation>Die Tür konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../forms/Mainappli.ui" line="+251"/>
        <location filename="../call/Mainappli.cpp" line="-223"/>
        <source>Durée de la communication</source>
        <translation>Gesprächsdauer</translation>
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
        <translation>Mikrofontest</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Niveau du microphone</source>
        <translation>Mikrofonpegel</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+51"/>
        <source>Microphone détecté</source>
        <translation>Mikrofon erkannt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>Kein Mikrofon</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+5"/>
        <source>Microphone : %1</source>
        <translation>Mikrofon: %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>par défaut du système</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone choisi absent (%1), à sa place : %2</source>
        <translation>Gewähltes Mikrofon nicht angeschlossen (%1), stattdessen: %2</translation>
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
        <translation>Der Start mit der Sitzung kann in der Registrierung nicht geändert werden.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>L&apos;entrée de démarrage avec la session « %1 » ne peut pas être modifiée.</source>
        <translation>Der Eintrag für den Start mit der Sitzung „%1“ kann nicht geändert werden.</translation>
    </message>
</context>
<context>
    <name>TrayVisits</name>
    <message>
        <location filename="../controller/TrayVisits.cpp" line="+32"/>
        <location line="+21"/>
        <source>Ne pas déranger</source>
        <translation>Nicht stören</translation>
    </message>
    <message numerus="yes">
        <location line="-7"/>
        <source>Visites (%n manquée(s))</source>
        <translation>
            <numerusform>Besuche (%n verpasst)</numerusform>
            <numerusform>Besuche (%n verpasst)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Visites</source>
        <translation>Besuche</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <location filename="../forms/UserSettings.ui" line="+20"/>
        <source>Domivox - Configuration</source>
        <translation>Domivox - Einrichtung</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&amp;Langue</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Merci de saisir votre adresse &amp;e-mail</source>
        <translation>Bitte geben Sie Ihre &amp;E-Mail-Adresse ein</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Le &amp;numéro de téléphone appelé par la platine</source>
        <translation>Die &amp;Telefonnummer, die die Türstation anruft</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Téléphone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Impossible de joindre le serveur. Vérifiez votre connexion internet : nouvelle tentative en cours.</source>
        <translation>Der Server ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung: neuer Versuch läuft.</translation>
    </message>
    <message>
        <location filename="../controller/UserSettings.cpp" line="+125"/>
        <source>Domivox</source>
        <translation>Domivox</translation>
    </message>
    <message>
        <location line="+149"/>
        <source>Vos réglages n&apos;ont pas pu être enregistrés dans le dossier %1 : il est protégé en écriture ou plein. Ils valent jusqu&apos;à la fermeture du programme.</source>
        <translation>Ihre Einstellungen konnten nicht im Ordner %1 gespeichert werden: Er ist schreibgeschützt oder voll. Sie gelten, bis das Programm beendet wird.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Au prochain démarrage, l&apos;inscription reprendra où elle en était avant.</source>
        <translation>Beim nächsten Start wird die Registrierung dort fortgesetzt, wo sie vorher war.</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Saisissez votre adresse e-mail.</source>
        <translation>Geben Sie Ihre E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cette adresse e-mail n&apos;est pas valide : elle s&apos;écrit comme nom@exemple.fr.</source>
        <translation>Diese E-Mail-Adresse ist ungültig: Sie wird wie name@beispiel.de geschrieben.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Saisissez le numéro de téléphone appelé par la platine.</source>
        <translation>Geben Sie die Telefonnummer ein, die die Türstation anruft.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ce numéro n&apos;est pas valide : il s&apos;écrit avec des chiffres, un « + » en tête s&apos;il le faut.</source>
        <translation>Diese Nummer ist ungültig: Sie besteht aus Ziffern, bei Bedarf mit einem „+“ am Anfang.</translation>
    </message>
    <message>
        <location line="+199"/>
        <source>Une visite pendant les heures calmes. Cliquez pour décrocher</source>
        <translation>Ein Besuch während der Ruhezeiten. Klicken zum Abheben</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Une visite pendant « Ne pas déranger ». Cliquez pour décrocher</source>
        <translation>Ein Besuch während „Nicht stören“. Klicken zum Abheben</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Un appel n&apos;a pas pu être établi : l&apos;adresse de l&apos;interphone envoyée par le serveur n&apos;est pas valide.</source>
        <translation>Ein Anruf konnte nicht aufgebaut werden: Die vom Server gesendete Adresse der Sprechanlage ist ungültig.</translation>
    </message>
    <message>
        <location line="-69"/>
        <source>Une mise à jour est disponible.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Télécharger la nouvelle version&lt;/a&gt;</source>
        <translation>Ein Update ist verfügbar.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Neue Version herunterladen&lt;/a&gt;</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Un visiteur sonne. Cliquez pour décrocher</source>
        <translation>Ein Besucher klingelt. Zum Annehmen klicken</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>Appel en cours</source>
        <translation>Anruf läuft</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fin d&apos;appel</source>
        <translation>Anruf beendet</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>L&apos;appel n&apos;a pas pu être préparé : le dossier temporaire %1 est plein ou protégé en écriture.</source>
        <translation>Der Anruf konnte nicht vorbereitet werden: Der temporäre Ordner %1 ist voll oder schreibgeschützt.</translation>
    </message>
    <message>
        <source>L&apos;appel avec l&apos;interphone a été coupé par une erreur. Domivox a redémarré et attend le prochain visiteur.</source>
        <translation>Das Gespräch mit der Sprechanlage wurde durch einen Fehler unterbrochen. Domivox wurde neu gestartet und wartet auf den nächsten Besucher.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Communication avec l&apos;interphone impossible !</source>
        <translation>Keine Verbindung zur Sprechanlage möglich!</translation>
    </message>
    <message>
        <location line="+219"/>
        <source>Version : </source>
        <translation>Version: </translation>
    </message>
    <message>
        <location line="-23"/>
        <location line="+39"/>
        <source>Langues</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Reconfigurer l&apos;application</source>
        <translation>Anwendung neu einrichten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tester le microphone</source>
        <translation>Mikrofon testen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quitter</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Quitter l&apos;application pour prendre en compte les changements.</source>
        <translation>Beenden Sie die Anwendung, damit die Änderungen wirksam werden.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Un appel n&apos;a pas pu être établi : la demande envoyée par le serveur n&apos;est pas valide.</source>
        <translation>Ein Anruf konnte nicht aufgebaut werden: Die vom Server gesendete Anfrage ist ungültig.</translation>
    </message>
</context>
<context>
    <name>VideoPictureWidget</name>
    <message>
        <location filename="../call/VideoPictureWidget.cpp" line="+32"/>
        <source>En attente de l&apos;image</source>
        <translation>Warten auf das Bild</translation>
    </message>
</context>
<context>
    <name>VisitHistory</name>
    <message>
        <location filename="../core/VisitHistory.cpp" line="+74"/>
        <source>pas un objet JSON</source>
        <translation>kein JSON-Objekt</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>heure illisible</source>
        <translation>unlesbare Uhrzeit</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>issue inconnue</source>
        <translation>unbekanntes Ergebnis</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Le dossier de l&apos;historique « %1 » ne peut pas être créé.</source>
        <translation>Der Verlaufsordner „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>La visite ne peut pas être enregistrée dans « %1 » : %2</source>
        <translation>Der Besuch kann nicht in „%1“ gespeichert werden: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>trop grand</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>La visite « %1 » est illisible (%2) ; le fichier est laissé tel quel.</source>
        <translation>Der Besuch „%1“ ist unlesbar (%2); die Datei bleibt unverändert.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>L&apos;historique « %1 » n&apos;a pas pu être entièrement effacé.</source>
        <translation>Der Verlauf „%1“ konnte nicht vollständig gelöscht werden.</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>L&apos;historique des visites n&apos;est pas utilisé : le dossier « %1 » n&apos;est pas sûr (%2).</source>
        <translation>Der Besuchsverlauf wird nicht verwendet: Der Ordner „%1“ ist nicht sicher (%2).</translation>
    </message>
</context>
<context>
    <name>VisitHistoryWindow</name>
    <message>
        <location filename="../forms/VisitHistoryWindow.ui" line="+14"/>
        <source>Visites</source>
        <translation>Besuche</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Heure</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Platine</source>
        <translation>Türstation</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Issue</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Durée</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Porte</source>
        <translation>Tür</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>&amp;Effacer l&apos;historique</source>
        <translation>Verlauf &amp;löschen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <location filename="../windows/VisitHistoryWindow.cpp" line="+41"/>
        <source>Manquée (ne pas déranger)</source>
        <translation>Verpasst (nicht stören)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Manquée (heures calmes)</source>
        <translation>Verpasst (Ruhezeiten)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manquée</source>
        <translation>Verpasst</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue</source>
        <translation>Angenommen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue automatiquement</source>
        <translation>Automatisch angenommen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refusée</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Échouée</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Ouverte</source>
        <translation>Geöffnet</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouverte (touche %1)</source>
        <translation>Geöffnet (Taste %1)</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>L&apos;historique des visites est désactivé dans les options.</source>
        <translation>Der Besuchsverlauf ist in den Optionen ausgeschaltet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucune visite.</source>
        <translation>Keine Besuche.</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n visite(s), la plus récente en premier.</source>
        <translation>
            <numerusform>%n Besuch, der neueste zuerst.</numerusform>
            <numerusform>%n Besuche, der neueste zuerst.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Pas d&apos;image pour cette visite.</source>
        <translation>Kein Bild von diesem Besuch.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Effacer l&apos;historique</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Effacer toutes les visites et leurs images ?</source>
        <translation>Alle Besuche und ihre Bilder löschen?</translation>
    </message>
</context>
<context>
    <name>d_trayinfo</name>
    <message>
        <location filename="../forms/d_trayinfo.ui" line="+132"/>
        <source>Domivox - Appel</source>
        <translation>Domivox - Anruf</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Nouvel appel</source>
        <translation>Neuer Anruf</translation>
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
        <translation>Abheben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Ablehnen</translation>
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
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <location filename="../windows/dialog_error.cpp" line="+0"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>error_connexion</name>
    <message>
        <location filename="../forms/error_connexion.ui" line="+14"/>
        <source>Erreur technique</source>
        <translation>Technischer Fehler</translation>
    </message>
    <message>
        <location filename="../windows/error_connexion.cpp" line="+23"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Impossible de contacter nos serveurs.&lt;br/&gt;Veuillez vérifier que votre connexion internet est opérationnelle.&lt;br/&gt;&lt;br/&gt;Port utilisé : &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domaine : &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Unsere Server sind nicht erreichbar.&lt;br/&gt;Bitte prüfen Sie, ob Ihre Internetverbindung funktioniert.&lt;br/&gt;&lt;br/&gt;Verwendeter Port: &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domäne: &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>userInfo</name>
    <message>
        <location filename="../forms/userInfo.ui" line="+27"/>
        <source>L&apos;application est configurée avec ce numéro de téléphone : </source>
        <translation>Die Anwendung ist mit dieser Telefonnummer eingerichtet: </translation>
    </message>
    <message>
        <location line="+31"/>
        <source>&amp;Reconfigurer</source>
        <translation>&amp;Neu einrichten</translation>
    </message>
    <message>
        <location filename="../windows/userInfo.cpp" line="+14"/>
        <location line="+23"/>
        <source>Domivox - Reconfigurer</source>
        <translation>Domivox - Neu einrichten</translation>
    </message>
</context>
<context>
    <name>usersettings_code</name>
    <message>
        <location filename="../forms/usersettings_code.ui" line="+14"/>
        <source>Form</source>
        <translation>Aktivierungscode</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Un mail vient de vous être envoyé. &lt;/p&gt;&lt;p&gt;Merci de saisir ci-dessous le code d&apos;activation :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Soeben wurde Ihnen eine E-Mail gesendet. &lt;/p&gt;&lt;p&gt;Bitte geben Sie unten den Aktivierungscode ein:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>&amp;Précedent</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <location filename="../controller/usersettings_code.cpp" line="+16"/>
        <source>Code d&apos;activation</source>
        <translation>Aktivierungscode</translation>
    </message>
</context>
<context>
    <name>Deployment</name>
    <message>
        <location filename="../core/Deployment.cpp" line="+48"/>
        <source>%1 : %2 doit être un nom d&apos;hôte ou une adresse seuls (sans port, chemin ni utilisateur)</source>
        <translation>%1: %2 muss ein Hostname oder eine Adresse allein sein (ohne Port, Pfad oder Benutzer)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 : %2 doit être une adresse http ou https avec un hôte</source>
        <translation>%1: %2 muss eine http- oder https-Adresse mit einem Host sein</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 manque ou est vide</source>
        <translation>%1: %2 fehlt oder ist leer</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 : le fichier de déploiement est absent</source>
        <translation>%1: die Bereitstellungsdatei fehlt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 : le fichier de déploiement ne peut pas être lu</source>
        <translation>%1: die Bereitstellungsdatei kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 doit être 0x suivi de 16 chiffres hexadécimaux</source>
        <translation>%1: %2 muss 0x gefolgt von 16 Hexadezimalziffern sein</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 : %2 désigne %3, absent ou illisible</source>
        <translation>%1: %2 nennt %3, das fehlt oder nicht lesbar ist</translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <location filename="../app/StartChecks.cpp" line="+73"/>
        <source>Domivox ne peut pas démarrer : son installation est incomplète.</source>
        <translation>Domivox kann nicht starten: seine Installation ist unvollständig.</translation>
    </message>
</context>
<context>
    <name>RegularFiles</name>
    <message>
        <location filename="../core/RegularFiles.cpp" line="+26"/>
        <source>pas un fichier ordinaire</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>trop grand</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <location line="+50"/>
        <location line="+12"/>
        <source>un lien vers un autre endroit</source>
        <translation>eine Verknüpfung an einen anderen Ort</translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+12"/>
        <source>pas un dossier</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>il appartient à un autre utilisateur</source>
        <translation>er gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>d&apos;autres utilisateurs peuvent y écrire</source>
        <translation>andere Benutzer können hineinschreiben</translation>
    </message>
</context>
</TS>
