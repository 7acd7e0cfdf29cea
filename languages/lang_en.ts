<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Configuration</name>
    <message>
        <location filename="../forms/Configuration.ui" line="+14"/>
        <source>Configuration</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Authentification sécurisée</source>
        <translation>Secure authentication</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Décroché automatique</source>
        <translation>Automatic answer</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les logs</source>
        <translation>Enable logs</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>VOIR</source>
        <translation>VIEW</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Fermer</source>
        <translation>Close</translation>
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
        <location line="+87"/>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+31"/>
        <source>Microphone détecté</source>
        <translation>Microphone detected</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>No microphone</translation>
    </message>
</context>
</TS>
