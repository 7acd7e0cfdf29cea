<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="fr">
<context>
    <name>CallNotification</name>
    <message>
        <location filename="../controller/CallNotification.cpp" line="+43"/>
        <source>Décrocher</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Raccrocher</source>
        <translation>Auflegen</translation>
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
        <source>Authentification sécurisée</source>
        <translation>Sichere Authentifizierung</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Décroché automatique</source>
        <translation>Automatisch annehmen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les logs</source>
        <translation>Protokoll aktivieren</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>VOIR</source>
        <translation>ANZEIGEN</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../windows/Configuration.cpp" line="+88"/>
        <source>Aucun programme n&apos;a pu ouvrir le journal. Son fichier :</source>
        <translation>Kein Programm konnte das Protokoll öffnen. Seine Datei:</translation>
    </message>
</context>
<context>
    <name>ConnectionStatus</name>
    <message>
        <location filename="../controller/ConnectionStatus.cpp" line="+47"/>
        <source>Connexion rétablie : les visiteurs peuvent de nouveau vous appeler.</source>
        <translation>Verbindung wiederhergestellt: Besucher können Sie wieder anrufen.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. Nouvelle tentative en cours.</source>
        <translation>Verbindung zum Server verloren: Besucher können Sie nicht anrufen. Neuer Versuch läuft.</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+35"/>
        <source>Visite manquée à %1</source>
        <translation>Verpasster Besuch um %1</translation>
    </message>
    <message>
        <location line="-19"/>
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
        <location line="+14"/>
        <source>%1 visites manquées, la dernière à %2</source>
        <translation>%1 verpasste Besuche, der letzte um %2</translation>
    </message>
</context>
<context>
    <name>Mainappli</name>
    <message>
        <location filename="../call/Mainappli.cpp" line="+64"/>
        <source>Initialisation de l&apos;appel</source>
        <translation>Anruf wird aufgebaut</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cet appel va être coupé : un appel dure au plus %1 minutes.</source>
        <translation>Dieser Anruf wird gleich beendet: Ein Anruf dauert höchstens %1 Minuten.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Appel en cours</source>
        <translation>Anruf läuft</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cliquer pour parler</source>
        <translation>Zum Sprechen klicken</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Fin d&apos;appel</source>
        <translation>Anruf beendet</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+22"/>
        <source>Communication établie</source>
        <translation>Verbindung hergestellt</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+79"/>
        <source>La porte est ouverte</source>
        <translation>Die Tür ist offen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>La porte n&apos;a pas pu être ouverte</source>
        <translation>Die Tür konnte nicht geöffnet werden</translation>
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
        <location line="+87"/>
        <source>Fermer</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+28"/>
        <source>Microphone détecté</source>
        <translation>Mikrofon erkannt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>Kein Mikrofon</translation>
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
        <location line="+11"/>
        <location line="+3"/>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+3"/>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="+10"/>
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
    <name>UserSettings</name>
    <message>
        <location filename="../forms/UserSettings.ui" line="+20"/>
        <source>Domivox - Configuration</source>
        <translation>Domivox - Einrichtung</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Langue</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Merci de saisir votre adresse e-mail</source>
        <translation>Bitte geben Sie Ihre E-Mail-Adresse ein</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Le numéro de téléphone appelé par la platine</source>
        <translation>Die Telefonnummer, die die Türstation anruft</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Téléphone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Suivant</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Impossible de joindre le serveur. Vérifiez votre connexion internet : nouvelle tentative en cours.</source>
        <translation>Der Server ist nicht erreichbar. Prüfen Sie Ihre Internetverbindung: neuer Versuch läuft.</translation>
    </message>
    <message>
        <location filename="../controller/UserSettings.cpp" line="+100"/>
        <source>Domivox</source>
        <translation>Domivox</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Vos réglages n&apos;ont pas pu être enregistrés dans le dossier %1 : il est protégé en écriture ou plein. Au prochain démarrage, l&apos;inscription reprendra où elle en était avant.</source>
        <translation>Ihre Einstellungen konnten nicht im Ordner %1 gespeichert werden: Er ist schreibgeschützt oder voll. Beim nächsten Start wird die Anmeldung dort fortgesetzt, wo sie vorher war.</translation>
    </message>
    <message>
        <location line="+230"/>
        <source>Une mise à jour est disponible.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Cliquez-ici&lt;/a&gt;</source>
        <translation>Ein Update ist verfügbar.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Hier klicken&lt;/a&gt;</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Un appel n&apos;a pas pu être établi : l&apos;adresse de l&apos;interphone envoyée par le serveur n&apos;est pas valide.</source>
        <translation>Ein Anruf konnte nicht aufgebaut werden: Die vom Server gesendete Adresse der Sprechanlage ist ungültig.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Appel en cours. Cliquez pour décrocher</source>
        <translation>Eingehender Anruf. Zum Annehmen klicken</translation>
    </message>
    <message>
        <location line="+86"/>
        <source>Appel en cours</source>
        <translation>Anruf läuft</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fin d&apos;appel</source>
        <translation>Anruf beendet</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>L&apos;appel n&apos;a pas pu être préparé : le dossier temporaire %1 est plein ou protégé en écriture.</source>
        <translation>Der Anruf konnte nicht vorbereitet werden: Der temporäre Ordner %1 ist voll oder schreibgeschützt.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Communication avec l&apos;interphone impossible !</source>
        <translation>Keine Verbindung zur Sprechanlage möglich!</translation>
    </message>
    <message>
        <location line="+181"/>
        <source>Version : </source>
        <translation>Version: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Langues</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reconfigurer l&apos;application</source>
        <translation>Anwendung neu einrichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tester le microphone</source>
        <translation>Mikrofon testen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quitter</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>Quitter l&apos;application pour prendre en compte les changements.</source>
        <translation>Beenden Sie die Anwendung, damit die Änderungen wirksam werden.</translation>
    </message>
</context>
<context>
    <name>VideoPictureWidget</name>
    <message>
        <location filename="../call/VideoPictureWidget.cpp" line="+30"/>
        <source>En attente de l&apos;image</source>
        <translation>Warten auf das Bild</translation>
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
</context>
<context>
    <name>dialog_error</name>
    <message>
        <location filename="../forms/dialog_error.ui" line="+14"/>
        <source>Avertissement</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>OK</source>
        <translation>OK</translation>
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
        <location filename="../windows/error_connexion.cpp" line="+16"/>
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
        <location line="+25"/>
        <source>Reconfigurer</source>
        <translation>Neu einrichten</translation>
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
        <location line="+62"/>
        <source>Précedent</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Suivant</source>
        <translation>Weiter</translation>
    </message>
</context>
</TS>
