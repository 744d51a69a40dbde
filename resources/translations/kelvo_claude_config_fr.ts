<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>GuardedJsonEdit</name>
    <message>
        <source>%1 nests its values more than %2 levels deep, so Kelvo AI left it untouched.</source>
        <translation>%1 imbrique ses valeurs sur plus de %2 niveaux : Kelvo AI ne l’a pas modifié.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t valid JSON, so Kelvo AI left it untouched. Fix it, then try again.</source>
        <translation>%1 n’est pas un JSON valide : Kelvo AI ne l’a pas modifié. Corrigez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>The previous copy couldn&apos;t be removed.</source>
        <translation>La copie précédente n’a pas pu être retirée.</translation>
    </message>
    <message>
        <source>Couldn&apos;t keep a backup copy of %1, so Kelvo AI left it untouched: %2</source>
        <translation>Impossible de garder une copie de sauvegarde de %1, Kelvo AI ne l’a donc pas modifié : %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 was written, but the system couldn&apos;t confirm it is on the disk, so the change may not survive a power cut: %2</source>
        <translation>%1 a été écrit, mais le système n’a pas pu confirmer son enregistrement sur le disque ; la modification pourrait ne pas survivre à une coupure de courant : %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1, nor put its previous text back, so it may be damaged: %2</source>
        <translation>Impossible d’écrire %1 ou d’y remettre son texte précédent ; il est peut-être endommagé : %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1, nor put its previous text back, so it may be damaged. Its previous text is kept in %2: %3</source>
        <translation>Impossible d’écrire %1 ou d’y remettre son texte précédent ; il est peut-être endommagé. Son texte précédent est gardé dans %2 : %3</translation>
    </message>
    <message>
        <source>Another program saved %1 while Kelvo AI was writing it, so it may hold neither text whole. Its previous text is kept in %2.</source>
        <translation>Un autre programme a enregistré %1 pendant que Kelvo AI l’écrivait ; il ne contient peut-être ni l’un ni l’autre texte en entier. Son texte précédent est gardé dans %2.</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the folder %1 is read-only</source>
        <translation>le dossier %1 est en lecture seule</translation>
    </message>
    <message>
        <source>%1 kept changing while Kelvo AI was editing it, so Kelvo AI left it untouched. Try again in a moment.</source>
        <translation>%1 a changé plusieurs fois pendant que Kelvo AI le modifiait : Kelvo AI l’a laissé tel quel. Réessayez dans un instant.</translation>
    </message>
    <message>
        <source>%1 couldn&apos;t be read, so Kelvo AI left it untouched: %2</source>
        <translation>%1 n’a pas pu être lu, Kelvo AI l’a donc laissé intact : %2</translation>
    </message>
</context>
</TS>
