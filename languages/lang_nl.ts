<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="fr">
<context>
    <name>Configuration</name>
    <message>
        <location filename="../forms/Configuration.ui" line="+14"/>
        <source>Configuration</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Authentification sécurisée</source>
        <translation>Beveiligde authenticatie</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Décroché automatique</source>
        <translation>Automatisch opnemen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Activer les logs</source>
        <translation>Logboek inschakelen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>VOIR</source>
        <translation>BEKIJKEN</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Fermer</source>
        <translation>Sluiten</translation>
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
        <location line="+87"/>
        <source>Fermer</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <location filename="../windows/MultimediaTest.cpp" line="+31"/>
        <source>Microphone détecté</source>
        <translation>Microfoon gedetecteerd</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Microphone absent</source>
        <translation>Geen microfoon</translation>
    </message>
</context>
</TS>
