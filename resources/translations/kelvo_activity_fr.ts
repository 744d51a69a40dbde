<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ActivityTimeline</name>
    <message>
        <source>Not recorded</source>
        <translation>Non enregistré</translation>
    </message>
</context>
<context>
    <name>TimelineItem</name>
    <message>
        <source>Session in %1</source>
        <translation>Session dans %1</translation>
    </message>
</context>
</TS>
