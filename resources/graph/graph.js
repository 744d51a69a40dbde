// The knowledge graph page: draws the graph the application hands to kelvoGraph.setData
// with 3d-force-graph and three, and posts "loaded", "ready" and "select" back.
//
// Labels and the search text come from memories that AI clients wrote, so they are only
// ever treated as text: escaped for the hover label (which the graph library inserts as
// HTML) and set with textContent everywhere else.
import * as THREE from './three.module.js';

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

const reliabilityColors = {
  verified: '#f4f6ff',
  inferred: '#8a8f98',
  outdated: '#5c6068',
  needs_review: '#f5a524',
};
const typeColors = {
  project: '#7c8cff', file: '#6f7782', session: '#4fb3d9', agent: '#b58cff',
};

const state = {
  language: 'en',
  nodes: [],
  links: [],
  byId: new Map(),
  hidden: new Set(),
  query: '',
  focus: null,
  selected: null,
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

function webGLAvailable() {
  try {
    const canvas = document.createElement('canvas');
    return Boolean(canvas.getContext('webgl2') || canvas.getContext('webgl'));
  } catch (error) {
    return false;
  }
}

function nodeColor(node) {
  if (node.reliability && reliabilityColors[node.reliability]) {
    return reliabilityColors[node.reliability];
  }
  return typeColors[node.type] || reliabilityColors.inferred;
}

function geometryFor(type, radius) {
  switch (type) {
    case 'project': return new THREE.IcosahedronGeometry(radius);
    case 'module': return new THREE.BoxGeometry(radius * 1.5, radius * 1.5, radius * 1.5);
    case 'file': return new THREE.ConeGeometry(radius * 0.8, radius * 1.6, 8);
    case 'feature': return new THREE.OctahedronGeometry(radius);
    case 'decision': return new THREE.DodecahedronGeometry(radius);
    case 'task': return new THREE.TorusGeometry(radius * 0.8, radius * 0.25, 8, 24);
    case 'session': return new THREE.CylinderGeometry(radius * 0.7, radius * 0.7, radius * 1.2, 16);
    case 'agent': return new THREE.TetrahedronGeometry(radius * 1.2);
    default: return new THREE.SphereGeometry(radius, 16, 12);
  }
}

function matchesQuery(node) {
  const query = state.query.trim().toLowerCase();
  return query !== '' && String(node.label).toLowerCase().includes(query);
}

function nodeObject(node) {
  const radius = Math.cbrt(Math.max(node.val, 0.1)) * 4;
  const searching = state.query.trim() !== '';
  const hit = matchesQuery(node);
  const material = new THREE.MeshLambertMaterial({
    color: nodeColor(node),
    transparent: true,
    opacity: searching && !hit ? 0.2 : 0.92,
    emissive: node.id === state.selected || hit ? nodeColor(node) : '#000000',
    emissiveIntensity: 0.45,
  });
  const mesh = new THREE.Mesh(geometryFor(node.type, radius), material);
  if (hit) {
    mesh.scale.setScalar(1.5);
  }
  return mesh;
}

function focusSet() {
  if (!state.focus) {
    return null;
  }
  const shown = new Set([state.focus]);
  for (const link of state.links) {
    if (link.source === state.focus) shown.add(link.target);
    if (link.target === state.focus) shown.add(link.source);
  }
  return shown;
}

const endId = (end) => (typeof end === 'object' && end !== null ? end.id : end);

let graph = null;
let initialCamera = null;

function showNotice() {
  const notice = document.getElementById('notice');
  notice.textContent = words().noWebGL;
  notice.hidden = false;
}

function makeGraph() {
  if (!webGLAvailable() || typeof ForceGraph3D !== 'function') {
    showNotice();
    return null;
  }
  try {
    const made = new ForceGraph3D(document.getElementById('graph'), { controlType: 'orbit' })
      .backgroundColor('rgba(0,0,0,0)')
      .showNavInfo(false)
      .nodeLabel(hoverLabel)
      .nodeVal('val')
      .nodeThreeObject(nodeObject)
      .linkColor(() => 'rgba(138,143,152,0.35)')
      .linkDirectionalArrowLength(2)
      .linkDirectionalArrowRelPos(1)
      .onEngineTick(drawn)
      .onNodeClick((node) => pick(node.id))
      .onBackgroundClick(() => pick(null));
    const resize = () => made.width(window.innerWidth).height(window.innerHeight);
    window.addEventListener('resize', resize);
    resize();
    return made;
  } catch (error) {
    showNotice();
    return null;
  }
}

function refreshVisibility() {
  if (!graph) return;
  const shown = focusSet();
  const visible = (id) => {
    const node = state.byId.get(id);
    return Boolean(node) && !state.hidden.has(node.type) && (!shown || shown.has(id));
  };
  graph.nodeVisibility((node) => visible(node.id));
  graph.linkVisibility((link) => {
    const source = endId(link.source);
    const target = endId(link.target);
    const touchesFocus = !state.focus || source === state.focus || target === state.focus;
    return touchesFocus && visible(source) && visible(target);
  });
}

function redrawNodes() {
  if (graph) graph.nodeThreeObject(nodeObject);
}

function pick(id) {
  state.selected = id || null;
  redrawNodes();
  post(state.selected ? { type: 'select', id: state.selected } : { type: 'select' });
}

function afterDraw(callback) {
  requestAnimationFrame(() => requestAnimationFrame(callback));
}

// The number of nodes of the data last given, until the graph has drawn it. The graph takes
// its first step with new data in the frame that first draws it (with a software renderer
// that can take seconds); "ready" goes a frame later, once that picture is on the screen.
let awaitingDraw = null;

function reportWhenDrawn(count) {
  if (!graph || count === 0) {
    afterDraw(() => post({ type: 'ready', nodes: count }));
    return;
  }
  awaitingDraw = count;
}

function drawn() {
  if (awaitingDraw === null) return;
  const count = awaitingDraw;
  awaitingDraw = null;
  afterDraw(() => post({ type: 'ready', nodes: count }));
}

window.kelvoGraph = Object.freeze({
  setLanguage(language) {
    state.language = texts[language] ? language : 'en';
    document.documentElement.lang = state.language;
    const notice = document.getElementById('notice');
    if (!notice.hidden) notice.textContent = words().noWebGL;
  },
  setData(data) {
    const nodes = Array.isArray(data && data.nodes) ? data.nodes : [];
    const links = Array.isArray(data && data.links) ? data.links : [];
    state.nodes = nodes.map((node) => ({ ...node }));
    state.links = links.map((link) => ({ source: link.source, target: link.target, kind: link.kind }));
    state.byId = new Map(state.nodes.map((node) => [node.id, node]));
    if (graph) {
      graph.graphData({ nodes: state.nodes, links: state.links.map((link) => ({ ...link })) });
      refreshVisibility();
    }
    reportWhenDrawn(state.nodes.length);
  },
  setHiddenTypes(types) {
    state.hidden = new Set(Array.isArray(types) ? types : []);
    refreshVisibility();
  },
  select(id) {
    state.selected = typeof id === 'string' ? id : null;
    redrawNodes();
    const node = state.selected && state.byId.get(state.selected);
    if (graph && node && Number.isFinite(node.x)) {
      const distance = 80;
      const ratio = 1 + distance / Math.max(Math.hypot(node.x, node.y, node.z), 1);
      graph.cameraPosition({ x: node.x * ratio, y: node.y * ratio, z: node.z * ratio }, node, 600);
    }
  },
  search(text) {
    state.query = typeof text === 'string' ? text : '';
    redrawNodes();
  },
  focusBranch(id) {
    state.focus = typeof id === 'string' ? id : null;
    refreshVisibility();
  },
  resetView() {
    state.focus = null;
    state.selected = null;
    refreshVisibility();
    redrawNodes();
    if (graph && initialCamera) {
      graph.cameraPosition(initialCamera.position, initialCamera.lookAt, 600);
    }
  },
  reorganize() {
    if (!graph) return;
    for (const node of graph.graphData().nodes) {
      node.fx = undefined; node.fy = undefined; node.fz = undefined;
      node.x = (Math.random() - 0.5) * 200;
      node.y = (Math.random() - 0.5) * 200;
      node.z = (Math.random() - 0.5) * 200;
    }
    graph.d3ReheatSimulation();
  },
});

// What the graph calls when the user picks a node, and the hover label it shows; kept
// reachable so that the page can be exercised without drawing.
window.kelvoGraphPage = Object.freeze({ pick, hoverLabel });

graph = makeGraph();
if (graph) {
  const camera = graph.camera();
  initialCamera = { position: { ...camera.position }, lookAt: { x: 0, y: 0, z: 0 } };
}
post({ type: 'loaded' });
