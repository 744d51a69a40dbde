<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Kelvo</name>
    <message>
        <source>%1 file%2: %3</source>
        <translation>%1 fichier%2 : %3</translation>
    </message>
    <message>
        <source>Decisions: %1</source>
        <translation>Décisions : %1</translation>
    </message>
</context>
</TS>
