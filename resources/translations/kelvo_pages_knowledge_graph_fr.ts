<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>GraphDetailPanel</name>
    <message>
        <source>No earlier version</source>
        <translation>Aucune version antérieure</translation>
    </message>
    <message>
        <source>1 earlier version</source>
        <translation>1 version antérieure</translation>
    </message>
    <message>
        <source>%1 earlier versions</source>
        <translation>%1 versions antérieures</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Written by</source>
        <translation>Écrit par</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Créé</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modifié</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Close details</source>
        <translation>Fermer les détails</translation>
    </message>
    <message>
        <source>Relations · %1</source>
        <translation>Relations · %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Show the whole memory</source>
        <translation>Afficher cette mémoire en entier</translation>
    </message>
</context>
<context>
    <name>GraphLegend</name>
    <message>
        <source>Green: verified · grey: inferred · dark grey: outdated · amber: needs review</source>
        <translation>Vert : vérifié · gris : déduit · gris foncé : obsolète · ambre : à revoir</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Légende</translation>
    </message>
</context>
<context>
    <name>GraphTypeToggle</name>
    <message>
        <source>Hide %1</source>
        <translation>Masquer les %1</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>Afficher les %1</translation>
    </message>
</context>
<context>
    <name>KnowledgeGraphPage</name>
    <message>
        <source>Node types</source>
        <translation>Types de nœuds</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Portée</translation>
    </message>
    <message>
        <source>All projects</source>
        <translation>Tous les projets</translation>
    </message>
    <message>
        <source>Find a node</source>
        <translation>Chercher un nœud</translation>
    </message>
    <message>
        <source>Focus branch</source>
        <translation>Isoler la branche</translation>
    </message>
    <message>
        <source>Show only the selected node and its direct links</source>
        <translation>N’afficher que le nœud sélectionné et ses liens directs</translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation>Réinitialiser la vue</translation>
    </message>
    <message>
        <source>Reorganize layout</source>
        <translation>Réorganiser la disposition</translation>
    </message>
    <message>
        <source>Nothing to map yet</source>
        <translation>Rien à cartographier pour l’instant</translation>
    </message>
    <message>
        <source>The graph grows as projects get memories. Run /setup in Claude Code, or add memories in Memory.</source>
        <translation>Le graphe grandit à mesure que les projets reçoivent des mémoires. Lancez /setup dans Claude Code, ou ajoutez des mémoires dans Mémoire.</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Hide legend</source>
        <translation>Masquer la légende</translation>
    </message>
    <message>
        <source>Drawing the graph…</source>
        <translation>Dessin du graphe…</translation>
    </message>
    <message>
        <source>No graph while Kelvo AI runs as root</source>
        <translation>Pas de graphe quand Kelvo AI s’exécute en root</translation>
    </message>
    <message>
        <source>The web engine that draws it doesn&apos;t run as the root user with its sandbox on. Start Kelvo AI as your own user to see the graph; everything else works as usual.</source>
        <translation>Le moteur web qui le dessine ne fonctionne pas sous l’utilisateur root avec son bac à sable actif. Lancez Kelvo AI avec votre propre compte pour voir le graphe ; tout le reste fonctionne normalement.</translation>
    </message>
    <message>
        <source>The graph can&apos;t be drawn</source>
        <translation>Le graphe ne peut pas être dessiné</translation>
    </message>
    <message>
        <source>The graph stopped drawing</source>
        <translation>Le dessin du graphe s’est arrêté</translation>
    </message>
    <message>
        <source>Kelvo AI couldn&apos;t start kelvo-graph, the program that draws the graph. Reinstalling Kelvo AI brings it back; everything else works as usual.</source>
        <translation>Kelvo AI n’a pas pu lancer kelvo-graph, le programme qui dessine le graphe. Réinstaller Kelvo AI le rétablit ; tout le reste fonctionne normalement.</translation>
    </message>
    <message>
        <source>kelvo-graph, the program that draws the graph, ended unexpectedly, perhaps in the graphics driver. Kelvo AI and your memory are fine.</source>
        <translation>kelvo-graph, le programme qui dessine le graphe, s’est arrêté de façon inattendue, peut-être dans le pilote graphique. Kelvo AI et votre mémoire ne sont pas touchés.</translation>
    </message>
    <message>
        <source>The graph isn&apos;t being drawn</source>
        <translation>Le graphe ne se dessine pas</translation>
    </message>
    <message>
        <source>kelvo-graph, the program that draws the graph, hasn&apos;t drawn it in time, perhaps because the computer is busy. Drawing again starts it afresh; Kelvo AI and your memory are fine.</source>
        <translation>kelvo-graph, le programme qui dessine le graphe, ne l’a pas dessiné à temps, peut-être parce que l’ordinateur est très occupé. Redessiner le relance à neuf ; Kelvo AI et votre mémoire ne sont pas touchés.</translation>
    </message>
    <message>
        <source>Draw Again</source>
        <translation>Redessiner</translation>
    </message>
    <message>
        <source>No match</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 match</source>
        <translation>%1 résultat</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 résultats</translation>
    </message>
</context>
</TS>
