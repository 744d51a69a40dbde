<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AzureSpeechClient</name>
    <message>
        <source>Azure&apos;s voice list could not be read.</source>
        <translation>La liste des voix d’Azure est illisible.</translation>
    </message>
</context>
<context>
    <name>CatalogError</name>
    <message>
        <source>Add your %1 API key first.</source>
        <translation>Ajoutez d’abord votre clé d’API %1.</translation>
    </message>
    <message>
        <source>%1 rejected the key. Check it and its permissions.</source>
        <translation>%1 a refusé la clé. Vérifiez-la, ainsi que ses autorisations.</translation>
    </message>
    <message>
        <source>%1 answered with error %2.</source>
        <translation>%1 a répondu par l’erreur %2.</translation>
    </message>
</context>
<context>
    <name>KeyFile</name>
    <message>
        <source>Couldn&apos;t save the key: %1</source>
        <translation>Impossible d’enregistrer la clé : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the key file %1: %2</source>
        <translation>Impossible de supprimer le fichier de clé %1 : %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the folder for the key: %1</source>
        <translation>Impossible de créer le dossier de la clé : %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t set aside the unreadable key file %1: %2</source>
        <translation>Impossible de mettre de côté le fichier de clés illisible %1 : %2</translation>
    </message>
</context>
<context>
    <name>SpeechError</name>
    <message>
        <source>Azure rejected the key. Check it, and that it belongs to this region.</source>
        <translation>Azure a refusé la clé. Vérifiez-la, et qu’elle appartient bien à cette région.</translation>
    </message>
    <message>
        <source>Azure Speech answered with error %1.</source>
        <translation>Azure Speech a répondu par l’erreur %1.</translation>
    </message>
    <message>
        <source>Add your Azure Speech key and region (for example switzerlandnorth).</source>
        <translation>Ajoutez votre clé et votre région Azure Speech (par exemple switzerlandnorth).</translation>
    </message>
</context>
<context>
    <name>SystemVoices</name>
    <message>
        <source>Couldn&apos;t start %1: %2</source>
        <translation>Impossible de lancer %1 : %2</translation>
    </message>
</context>
<context>
    <name>VoiceCatalog</name>
    <message>
        <source>The answer of %1 could not be read.</source>
        <translation>La réponse de %1 est illisible.</translation>
    </message>
</context>
<context>
    <name>VoiceText</name>
    <message>
        <source>Female</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Neutre</translation>
    </message>
</context>
</TS>
