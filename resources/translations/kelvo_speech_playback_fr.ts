<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>VoicePreviewPlayer</name>
    <message>
        <source>There is no audio output to play it on. Connect speakers or headphones, then listen again.</source>
        <translation>Aucune sortie audio pour le faire entendre. Branchez des haut-parleurs ou un casque, puis écoutez de nouveau.</translation>
    </message>
</context>
</TS>
