<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>TrayVisits</name>
    <message numerus="yes">
        <source>%n visite(s) manquée(s)</source>
        <translation type="vanished">
            <numerusform>%n visite manquée</numerusform>
            <numerusform>%n visites manquées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../controller/TrayVisits.cpp" line="+46"/>
        <source>Visites (%n manquée(s))</source>
        <translation>
            <numerusform>Visites (%n manquée)</numerusform>
            <numerusform>Visites (%n manquées)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VisitHistoryWindow</name>
    <message numerus="yes">
        <location filename="../windows/VisitHistoryWindow.cpp" line="+125"/>
        <source>%n visite(s), la plus récente en premier.</source>
        <translation>
            <numerusform>%n visite, la plus récente en premier.</numerusform>
            <numerusform>%n visites, la plus récente en premier.</numerusform>
        </translation>
    </message>
</context>
</TS>
