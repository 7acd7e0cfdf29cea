<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>CallNotification</name>
    <message>
        <location filename="../controller/CallNotification.cpp" line="+48"/>
        <source>Décrocher</source>
        <translation>Answer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Raccrocher</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Répondre</source>
        <translation>Answer the call</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <location filename="../forms/Configuration.ui" line="+14"/>
        <source>Configuration</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Authentification sécurisée</source>
        <translation>&amp;Secure authentication</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Décroché automatique</source>
        <translation>&amp;Automatic answer</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les &amp;logs</source>
        <translation>Enable &amp;logs</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;VOIR</source>
        <translation>&amp;VIEW</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Garder les visites</source>
        <translation>&amp;Keep visits</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>0 : aucun historique, ni image des visiteurs</source>
        <translation>0: no history and no pictures of visitors</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Jamais</source>
        <translation>Never</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> jours</source>
        <translation> days</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>&amp;Heures calmes</source>
        <translation>&amp;Quiet hours</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>D&amp;e</source>
        <translation>&amp;From</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;à</source>
        <translation>t&amp;o</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Son</source>
        <translation>Sound</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;Sonnerie</source>
        <translation>&amp;Ringtone</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>V&amp;olume de la sonnerie</source>
        <translation>Ringtone volu&amp;me</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../windows/Configuration.cpp" line="+233"/>
        <source>Essa&amp;yer</source>
        <translation>&amp;Try</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Haut-&amp;parleur</source>
        <translation>S&amp;peaker</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Volume de la &amp;conversation</source>
        <translation>Call vol&amp;ume</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>&amp;Microphone</source>
        <translation>M&amp;icrophone</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Démarrer avec la sessio&amp;n</source>
        <translation>Start &amp;with the session</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../windows/Configuration.cpp" line="-198"/>
        <source>Par défaut du système</source>
        <translation>System default</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 (absent)</source>
        <translation>%1 (not connected)</translation>
    </message>
    <message>
        <location line="+124"/>
        <source>Aucun programme n&apos;a pu ouvrir le journal. Son fichier :</source>
        <translation>No program could open the log. Its file:</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Arrê&amp;ter</source>
        <translation>S&amp;top</translation>
    </message>
</context>
<context>
    <name>ConnectionStatus</name>
    <message>
        <location filename="../controller/ConnectionStatus.cpp" line="+73"/>
        <source>Connexion rétablie : les visiteurs peuvent de nouveau vous appeler.</source>
        <translation>Connection restored: visitors can call you again.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Connexion au serveur perdue : les visiteurs ne peuvent pas vous appeler. Nouvelle tentative en cours.</source>
        <translation>Connection to the server lost: visitors cannot call you. Trying again.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+64"/>
        <source>Visite manquée à %1</source>
        <translation>Missed visit at %1</translation>
    </message>
    <message>
        <location line="-45"/>
        <source>Ne pas déranger</source>
        <translation>Do not disturb</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ne pas déranger jusqu&apos;à %1 (heures calmes)</source>
        <translation>Do not disturb until %1 (quiet hours)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Inscription en cours : les appels ne sont pas encore reçus.</source>
        <translation>Registration in progress: calls are not received yet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion au serveur en cours…</source>
        <translation>Connecting to the server…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connecté avec le numéro : %1</source>
        <translation>Connected with the number: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours.</source>
        <translation>Server unreachable: calls are not received. Trying again.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Connexion refusée par le serveur : les appels ne sont pas reçus.</source>
        <translation>Connection refused by the server: calls are not received.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1 visites manquées, la dernière à %2</source>
        <translation>%1 missed visits, the last at %2</translation>
    </message>
</context>
<context>
    <name>Mainappli</name>
    <message>
        <location filename="../call/Mainappli.cpp" line="+107"/>
        <source>Initialisation de l&apos;appel</source>
        <translation>Starting the call</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>P</source>
        <comment>key of the talk button</comment>
        <translation>T</translation>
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
        <translation>Domivox - Intercom call</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Parler au visiteur</source>
        <translation>Talk to the visitor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouvrir la porte</source>
        <translation>Open the door</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Le visiteur ne peut être ni vu ni entendu : le réseau entre l&apos;interphone et ce PC ne laisse passer ni l&apos;image ni le son. La porte peut encore être ouverte.</source>
        <translation>The visitor can be neither seen nor heard: the network between the intercom and this PC lets neither picture nor sound through. The door can still be opened.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Image interrompue</source>
        <translation>Picture interrupted</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Cet appel va être coupé : un appel dure au plus %1 minutes.</source>
        <translation>This call is about to be cut: a call lasts at most %1 minutes.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Appel en cours</source>
        <translation>Call in progress</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cliquer pour parler</source>
        <translation>Click to talk</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Fin d&apos;appel</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+22"/>
        <source>Communication établie</source>
        <translation>Connected</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+81"/>
        <source>La porte est ouverte</source>
        <translation>The door is open</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>La porte n&apos;a pas pu être ouverte</source>
        <translation>The door could not be opened</translation>
    </message>
    <message>
        <location filename="../forms/Mainappli.ui" line="+251"/>
        <location filename="../call/Mainappli.cpp" line="-223"/>
        <source>Durée de la communication</source>
        <translation>Talk time</translation>
    </message>
</context>
<context>
    <name>MultimediaTest</name>
    <message>
        <location filename="../forms/MultimediaTest.ui" line="+14"/>
        <source>Test audio</source>
        <translation>Audio test</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Test microphone</source>
        <translation>Microphone test</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Niveau du microphone</source>
        <translation>Microphone level</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+51"/>
        <source>Microphone détecté</source>
        <translation>Microphone detected</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>No microphone</translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+5"/>
        <source>Microphone : %1</source>
        <translation>Microphone: %1</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>par défaut du système</source>
        <translation>system default</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone choisi absent (%1), à sa place : %2</source>
        <translation>Chosen microphone not connected (%1), instead: %2</translation>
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
        <translation>The start with the session cannot be changed in the registry.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>L&apos;entrée de démarrage avec la session « %1 » ne peut pas être modifiée.</source>
        <translation>The session start entry “%1” cannot be changed.</translation>
    </message>
</context>
<context>
    <name>TrayVisits</name>
    <message>
        <location filename="../controller/TrayVisits.cpp" line="+32"/>
        <location line="+21"/>
        <source>Ne pas déranger</source>
        <translation>Do not disturb</translation>
    </message>
    <message numerus="yes">
        <location line="-7"/>
        <source>Visites (%n manquée(s))</source>
        <translation>
            <numerusform>Visits (%n missed)</numerusform>
            <numerusform>Visits (%n missed)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Visites</source>
        <translation>Visits</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <location filename="../forms/UserSettings.ui" line="+20"/>
        <source>Domivox - Configuration</source>
        <translation>Domivox - Setup</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&amp;Langue</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Merci de saisir votre adresse &amp;e-mail</source>
        <translation>Please enter your &amp;e-mail address</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Le &amp;numéro de téléphone appelé par la platine</source>
        <translation>The &amp;telephone number that the door panel calls</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Téléphone</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Impossible de joindre le serveur. Vérifiez votre connexion internet : nouvelle tentative en cours.</source>
        <translation>The server cannot be reached. Check your internet connection: trying again.</translation>
    </message>
    <message>
        <location filename="../controller/UserSettings.cpp" line="+125"/>
        <source>Domivox</source>
        <translation>Domivox</translation>
    </message>
    <message>
        <location line="+149"/>
        <source>Vos réglages n&apos;ont pas pu être enregistrés dans le dossier %1 : il est protégé en écriture ou plein. Ils valent jusqu&apos;à la fermeture du programme.</source>
        <translation>Your settings could not be saved in the folder %1: it is write-protected or full. They apply until the program is closed.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Au prochain démarrage, l&apos;inscription reprendra où elle en était avant.</source>
        <translation>At the next start, the registration will resume where it was before.</translation>
    </message>
    <message>
        <location line="+108"/>
        <source>Saisissez votre adresse e-mail.</source>
        <translation>Enter your e-mail address.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cette adresse e-mail n&apos;est pas valide : elle s&apos;écrit comme nom@exemple.fr.</source>
        <translation>This e-mail address is not valid: it is written like name@example.com.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Saisissez le numéro de téléphone appelé par la platine.</source>
        <translation>Enter the telephone number that the door panel calls.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ce numéro n&apos;est pas valide : il s&apos;écrit avec des chiffres, un « + » en tête s&apos;il le faut.</source>
        <translation>This number is not valid: it is written with digits, with a leading “+” if needed.</translation>
    </message>
    <message>
        <location line="+199"/>
        <source>Une visite pendant les heures calmes. Cliquez pour décrocher</source>
        <translation>A visit during the quiet hours. Click to answer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Une visite pendant « Ne pas déranger ». Cliquez pour décrocher</source>
        <translation>A visit during “Do not disturb”. Click to answer</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Un appel n&apos;a pas pu être établi : l&apos;adresse de l&apos;interphone envoyée par le serveur n&apos;est pas valide.</source>
        <translation>A call could not be made: the intercom address sent by the server is not valid.</translation>
    </message>
    <message>
        <location line="-69"/>
        <source>Une mise à jour est disponible.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Télécharger la nouvelle version&lt;/a&gt;</source>
        <translation>An update is available.&lt;br/&gt;&lt;a href=&apos;%1&apos;&gt;Download the new version&lt;/a&gt;</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Un visiteur sonne. Cliquez pour décrocher</source>
        <translation>A visitor is ringing. Click to answer</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>Appel en cours</source>
        <translation>Call in progress</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fin d&apos;appel</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>L&apos;appel n&apos;a pas pu être préparé : le dossier temporaire %1 est plein ou protégé en écriture.</source>
        <translation>The call could not be prepared: the temporary folder %1 is full or write-protected.</translation>
    </message>
    <message>
        <source>L&apos;appel avec l&apos;interphone a été coupé par une erreur. Domivox a redémarré et attend le prochain visiteur.</source>
        <translation>The call with the intercom was cut by an error. Domivox has started again and is waiting for the next visitor.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Communication avec l&apos;interphone impossible !</source>
        <translation>Cannot reach the intercom!</translation>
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
        <translation>Languages</translation>
    </message>
    <message>
        <location line="-14"/>
        <source>Reconfigurer l&apos;application</source>
        <translation>Set up the application again</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tester le microphone</source>
        <translation>Test the microphone</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Configuration</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Quitter l&apos;application pour prendre en compte les changements.</source>
        <translation>Quit the application for the changes to take effect.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Un appel n&apos;a pas pu être établi : la demande envoyée par le serveur n&apos;est pas valide.</source>
        <translation>A call could not be set up: the request sent by the server is not valid.</translation>
    </message>
</context>
<context>
    <name>VideoPictureWidget</name>
    <message>
        <location filename="../call/VideoPictureWidget.cpp" line="+32"/>
        <source>En attente de l&apos;image</source>
        <translation>Waiting for the picture</translation>
    </message>
</context>
<context>
    <name>VisitHistory</name>
    <message>
        <location filename="../core/VisitHistory.cpp" line="+74"/>
        <source>pas un objet JSON</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>heure illisible</source>
        <translation>unreadable time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>issue inconnue</source>
        <translation>unknown outcome</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Le dossier de l&apos;historique « %1 » ne peut pas être créé.</source>
        <translation>The history folder “%1” cannot be created.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>La visite ne peut pas être enregistrée dans « %1 » : %2</source>
        <translation>The visit cannot be saved in “%1”: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>trop grand</source>
        <translation>too large</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>La visite « %1 » est illisible (%2) ; le fichier est laissé tel quel.</source>
        <translation>The visit “%1” cannot be read (%2); the file is left as it is.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>L&apos;historique « %1 » n&apos;a pas pu être entièrement effacé.</source>
        <translation>The history “%1” could not be cleared entirely.</translation>
    </message>
    <message>
        <location line="+88"/>
        <source>L&apos;historique des visites n&apos;est pas utilisé : le dossier « %1 » n&apos;est pas sûr (%2).</source>
        <translation>The visit history is not used: the folder “%1” is not safe (%2).</translation>
    </message>
</context>
<context>
    <name>VisitHistoryWindow</name>
    <message>
        <location filename="../forms/VisitHistoryWindow.ui" line="+14"/>
        <source>Visites</source>
        <translation>Visits</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Platine</source>
        <translation>Door panel</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Issue</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Durée</source>
        <translation>Talk time</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Porte</source>
        <translation>Door</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>&amp;Effacer l&apos;historique</source>
        <translation>&amp;Clear the history</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Fermer</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <location filename="../windows/VisitHistoryWindow.cpp" line="+41"/>
        <source>Manquée (ne pas déranger)</source>
        <translation>Missed (do not disturb)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Manquée (heures calmes)</source>
        <translation>Missed (quiet hours)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Manquée</source>
        <translation>Missed</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue</source>
        <translation>Answered</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Répondue automatiquement</source>
        <translation>Answered automatically</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Refusée</source>
        <translation>Declined</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Échouée</source>
        <translation>Failed</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Ouverte</source>
        <translation>Opened</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ouverte (touche %1)</source>
        <translation>Opened (key %1)</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>L&apos;historique des visites est désactivé dans les options.</source>
        <translation>The visit history is switched off in the options.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucune visite.</source>
        <translation>No visits.</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n visite(s), la plus récente en premier.</source>
        <translation>
            <numerusform>%n visit, the latest first.</numerusform>
            <numerusform>%n visits, the latest first.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Pas d&apos;image pour cette visite.</source>
        <translation>No picture of this visit.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Effacer l&apos;historique</source>
        <translation>Clear the history</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Effacer toutes les visites et leurs images ?</source>
        <translation>Clear every visit and its picture?</translation>
    </message>
</context>
<context>
    <name>d_trayinfo</name>
    <message>
        <location filename="../forms/d_trayinfo.ui" line="+132"/>
        <source>Domivox - Appel</source>
        <translation>Domivox - Call</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Nouvel appel</source>
        <translation>New call</translation>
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
        <translation>Answer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raccrocher</source>
        <translation>Decline</translation>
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
        <translation>Warning</translation>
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
        <translation>Technical error</translation>
    </message>
    <message>
        <location filename="../windows/error_connexion.cpp" line="+23"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Impossible de contacter nos serveurs.&lt;br/&gt;Veuillez vérifier que votre connexion internet est opérationnelle.&lt;br/&gt;&lt;br/&gt;Port utilisé : &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domaine : &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Our servers cannot be reached.&lt;br/&gt;Please check that your internet connection is working.&lt;br/&gt;&lt;br/&gt;Port used: &lt;span style=&quot; color:#008000;&quot;&gt;443&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Domain: &lt;span style=&quot; color:#008000;&quot;&gt;%1&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;br/&gt;&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%2&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;%3&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>userInfo</name>
    <message>
        <location filename="../forms/userInfo.ui" line="+27"/>
        <source>L&apos;application est configurée avec ce numéro de téléphone : </source>
        <translation>The application is set up with this telephone number: </translation>
    </message>
    <message>
        <location line="+31"/>
        <source>&amp;Reconfigurer</source>
        <translation>&amp;Set up again</translation>
    </message>
    <message>
        <location filename="../windows/userInfo.cpp" line="+14"/>
        <location line="+23"/>
        <source>Domivox - Reconfigurer</source>
        <translation>Domivox - Reconfigure</translation>
    </message>
</context>
<context>
    <name>usersettings_code</name>
    <message>
        <location filename="../forms/usersettings_code.ui" line="+14"/>
        <source>Form</source>
        <translation>Activation code</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Un mail vient de vous être envoyé. &lt;/p&gt;&lt;p&gt;Merci de saisir ci-dessous le code d&apos;activation :&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;An e-mail has just been sent to you. &lt;/p&gt;&lt;p&gt;Please enter the activation code below:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>&amp;Précedent</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>&amp;Suivant</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <location filename="../controller/usersettings_code.cpp" line="+16"/>
        <source>Code d&apos;activation</source>
        <translation>Activation code</translation>
    </message>
</context>
<context>
    <name>Deployment</name>
    <message>
        <location filename="../core/Deployment.cpp" line="+48"/>
        <source>%1 : %2 doit être un nom d&apos;hôte ou une adresse seuls (sans port, chemin ni utilisateur)</source>
        <translation>%1: %2 must be a host name or address alone (no port, path or user)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 : %2 doit être une adresse http ou https avec un hôte</source>
        <translation>%1: %2 must be an http or https address with a host</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 manque ou est vide</source>
        <translation>%1: %2 is missing or empty</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 : le fichier de déploiement est absent</source>
        <translation>%1: the deployment file is missing</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 : le fichier de déploiement ne peut pas être lu</source>
        <translation>%1: the deployment file cannot be read</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 : %2 doit être 0x suivi de 16 chiffres hexadécimaux</source>
        <translation>%1: %2 must be 0x followed by 16 hexadecimal digits</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 : %2 désigne %3, absent ou illisible</source>
        <translation>%1: %2 names %3, which is missing or unreadable</translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <location filename="../app/StartChecks.cpp" line="+73"/>
        <source>Domivox ne peut pas démarrer : son installation est incomplète.</source>
        <translation>Domivox cannot start: its installation is incomplete.</translation>
    </message>
</context>
<context>
    <name>RegularFiles</name>
    <message>
        <location filename="../core/RegularFiles.cpp" line="+26"/>
        <source>pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>trop grand</source>
        <translation>too large</translation>
    </message>
    <message>
        <location line="+50"/>
        <location line="+12"/>
        <source>un lien vers un autre endroit</source>
        <translation>a link to another place</translation>
    </message>
    <message>
        <location line="-10"/>
        <location line="+12"/>
        <source>pas un dossier</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>il appartient à un autre utilisateur</source>
        <translation>it belongs to another user</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>d&apos;autres utilisateurs peuvent y écrire</source>
        <translation>other users can write to it</translation>
    </message>
</context>
</TS>
