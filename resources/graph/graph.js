// The knowledge graph page: lays out and draws the graph the application hands to
// kelvoGraph.setData, and posts "loaded", "ready" and "select" back.
//
// Labels and the search text come from memories that AI clients wrote, so they are only
// ever treated as text: escaped for the hover label (which is inserted as HTML) and set with
// textContent everywhere else.
import { layOut } from './graph-layout.js';
import { GraphScene } from './graph-scene.js';

const texts = {
  en: {
    noWebGL: 'The 3D graph needs WebGL, which is not available here.',
    types: {
      project: 'Project', module: 'Module', file: 'File', feature: 'Feature', decision: 'Decision',
      memory: 'Memory', task: 'Task', session: 'Session', agent: 'AI Agent',
    },
  },
  fr: {
    noWebGL: 'Le graphe 3D a besoin de WebGL, qui n’est pas disponible ici.',
    types: {
      project: 'Projet', module: 'Module', file: 'Fichier', feature: 'Fonctionnalité', decision: 'Décision',
      memory: 'Mémoire', task: 'Tâche', session: 'Session', agent: 'Agent IA',
    },
  },
};

// Mid tones, so that every node stands out on the light page as on the dark one; the legend
// names them.
const reliabilityColors = {
  verified: '#1fa971',
  inferred: '#8a8f98',
  outdated: '#686d76',
  needs_review: '#f0a020',
};
const typeColors = {
  project: '#6e7dff', file: '#7b838e', session: '#3aa6d0', agent: '#a77bff',
};

const state = {
  language: 'en',
  nodes: [],
  // [source index, target index] of each link whose ends are both nodes.
  links: [],
  byId: new Map(),
  hidden: new Set(),
  query: '',
  focus: null,
  selected: null,
  seed: 1,
};

const post = (body) => window.webkit.messageHandlers.kelvo.postMessage(body);
const words = () => texts[state.language] || texts.en;

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({
    '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
  }[c]));
}

function hoverLabel(node) {
  const type = words().types[node.type] || node.type;
  return '<div>' + escapeHtml(node.label) + '</div><div style="opacity:.7">' + escapeHtml(type) + '</div>';
}

function nodeColor(node) {
  if (node.reliability && reliabilityColors[node.reliability]) {
    return reliabilityColors[node.reliability];
  }
  return typeColors[node.type] || reliabilityColors.inferred;
}

function matchesQuery(node) {
  const query = state.query.trim().toLowerCase();
  return query !== '' && String(node.label).toLowerCase().includes(query);
}

const indexOf = (id) => (typeof id === 'string' && state.byId.has(id) ? state.byId.get(id) : -1);

// The focused node and its direct neighbours; null while nothing is focused.
function focusSet() {
  const focus = indexOf(state.focus);
  if (focus < 0) return null;
  const shown = new Set([focus]);
  for (const [source, target] of state.links) {
    if (source === focus) shown.add(target);
    if (target === focus) shown.add(source);
  }
  return shown;
}

function shownIndices() {
  const shown = focusSet();
  return state.nodes.map((node, i) => i)
    .filter((i) => !state.hidden.has(state.nodes[i].type) && (!shown || shown.has(i)));
}

// What each node and link looks like now, for the scene.
function restyle() {
  const shown = new Uint8Array(state.nodes.length);
  for (const i of shownIndices()) shown[i] = 1;
  const hits = state.nodes.map(matchesQuery);
  const searching = state.query.trim() !== '';
  const focus = indexOf(state.focus);
  scene.applyStyle({
    shown: (i) => shown[i] === 1,
    faint: (i) => searching && !hits[i],
    highlighted: (i) => hits[i],
    color: (i) => nodeColor(state.nodes[i]),
    linkShown: (l) => {
      const [source, target] = state.links[l];
      return shown[source] === 1 && shown[target] === 1 && (focus < 0 || source === focus || target === focus);
    },
    selected: indexOf(state.selected),
    searching,
  });
}

function fitShown(animate) {
  const shown = shownIndices();
  if (shown.length > 0) scene.view.fit(shown, { animate });
}

function showNotice() {
  const notice = document.getElementById('notice');
  notice.textContent = words().noWebGL;
  notice.hidden = false;
}

function pick(id) {
  state.selected = typeof id === 'string' && state.byId.has(id) ? id : null;
  restyle();
  post(state.selected ? { type: 'select', id: state.selected } : { type: 'select' });
}

// The hover label, beside the pointer.
function hover(index, x, y) {
  const tooltip = document.getElementById('tooltip');
  if (index < 0) {
    tooltip.hidden = true;
    return;
  }
  tooltip.innerHTML = hoverLabel(state.nodes[index]);
  tooltip.hidden = false;
  const room = document.body.clientWidth - tooltip.offsetWidth - 8;
  tooltip.style.left = Math.max(4, Math.min(x + 14, room)) + 'px';
  tooltip.style.top = Math.max(4, y + 16) + 'px';
}

// Reads the graph out of the data given; links whose ends are not nodes are left out.
function readGraph(data) {
  const nodes = (Array.isArray(data && data.nodes) ? data.nodes : [])
    .filter((node) => node && typeof node.id === 'string')
    .map((node) => ({ ...node }));
  const byId = new Map();
  nodes.forEach((node, i) => {
    if (!byId.has(node.id)) byId.set(node.id, i);
  });
  const links = [];
  for (const link of Array.isArray(data && data.links) ? data.links : []) {
    const source = link ? byId.get(link.source) : undefined;
    const target = link ? byId.get(link.target) : undefined;
    if (source !== undefined && target !== undefined) links.push([source, target]);
  }
  return { nodes, links, byId };
}

function afterDraw(callback) {
  requestAnimationFrame(() => requestAnimationFrame(callback));
}

// Lays the graph out afresh; the view then takes in all of it.
function layOutAndShow({ animate }) {
  scene.setPositions(layOut(state.nodes, state.links, state.seed));
  restyle();
  fitShown(animate);
}

const scene = new GraphScene(document.getElementById('graph'), {
  pick: (index) => pick(index >= 0 ? state.nodes[index].id : null),
  hover,
});
if (!scene.drawing) showNotice();

window.kelvoGraph = Object.freeze({
  setLanguage(language) {
    state.language = texts[language] ? language : 'en';
    document.documentElement.lang = state.language;
    const notice = document.getElementById('notice');
    if (!notice.hidden) notice.textContent = words().noWebGL;
  },
  setData(data) {
    Object.assign(state, readGraph(data));
    scene.setGraph(state.nodes, state.links, new Float32Array(3 * state.nodes.length));
    layOutAndShow({ animate: false });
    const count = state.nodes.length;
    // "ready" once the picture of the data is on the screen: the frame after it was drawn.
    scene.whenDrawn(() => afterDraw(() => post({ type: 'ready', nodes: count })));
  },
  setHiddenTypes(types) {
    state.hidden = new Set(Array.isArray(types) ? types : []);
    restyle();
  },
  select(id) {
    state.selected = typeof id === 'string' ? id : null;
    restyle();
    const index = indexOf(state.selected);
    if (index >= 0 && shownIndices().includes(index)) scene.view.flyTo(index);
  },
  search(text) {
    state.query = typeof text === 'string' ? text : '';
    restyle();
  },
  focusBranch(id) {
    state.focus = typeof id === 'string' ? id : null;
    restyle();
    fitShown(true);
  },
  resetView() {
    state.focus = null;
    state.selected = null;
    restyle();
    fitShown(true);
  },
  reorganize() {
    state.seed += 1;
    layOutAndShow({ animate: true });
  },
});

// What the user's click does and the hover label, and what the view shows; kept reachable so
// that the page can be exercised and checked from outside.
window.kelvoGraphPage = Object.freeze({
  pick,
  hoverLabel,
  view() {
    const shown = shownIndices();
    const position = (i) => Array.from(scene.positions.subarray(3 * i, 3 * i + 3));
    return {
      drawing: scene.drawing,
      framePending: scene.framePending,
      flying: scene.view.flying,
      frames: scene.frames,
      target: scene.view.target.toArray(),
      shown: shown.map((i) => state.nodes[i].id),
      positions: Object.fromEntries(state.nodes.map((node, i) => [node.id, position(i)])),
      // Where each shown node falls in the view: x and y from -1 to 1 across it.
      onScreen: Object.fromEntries(scene.projected(shown).map((point, k) => [state.nodes[shown[k]].id, point])),
    };
  },
});

post({ type: 'loaded' });
