// Draws the graph with three: every node type's solid is one instanced mesh (one draw call
// per shape whatever the number of nodes), the links one set of line segments. A frame is
// drawn only when something changed (the data, the styles, the camera while the user moves
// it or while it flies), never in a loop, so a still graph costs no processor time.
import * as THREE from './three.module.js';
import { GraphCamera } from './graph-camera.js';
import { ambientLight, directLight, hitScale, lightDirection, nodeRadius, solidOf } from './graph-solids.js';

const linkColor = 0x8a8f98;
const haloColor = 0x8b5cf6;
const clickSlop = 5; // pixels a click may move and still pick
const pickSlop = 4; // pixels around a small node that still pick it

// One node type's solid in two instanced meshes: the nodes drawn in full, and the faint ones
// (those a search passes over).
class TypeMeshes {
  constructor(type, capacity, scene) {
    const solid = solidOf(type);
    const geometry = solid.geometry();
    this.solid = this.make(geometry, capacity, solid.material({ faint: false }));
    this.faint = this.make(geometry, capacity, solid.material({ faint: true }));
    scene.add(this.solid, this.faint);
  }

  make(geometry, capacity, material) {
    const mesh = new THREE.InstancedMesh(geometry, material, Math.max(capacity, 1));
    mesh.instanceMatrix.setUsage(THREE.DynamicDrawUsage);
    mesh.instanceColor = new THREE.InstancedBufferAttribute(new Float32Array(3 * Math.max(capacity, 1)), 3);
    mesh.frustumCulled = false;
    mesh.count = 0;
    mesh.visible = false;
    return mesh;
  }

  begin() {
    this.solid.count = 0;
    this.faint.count = 0;
  }

  add(mesh, x, y, z, scale, color) {
    const slot = mesh.count++;
    const m = mesh.instanceMatrix.array;
    m.fill(0, 16 * slot, 16 * slot + 16);
    m[16 * slot] = scale;
    m[16 * slot + 5] = scale;
    m[16 * slot + 10] = scale;
    m[16 * slot + 12] = x;
    m[16 * slot + 13] = y;
    m[16 * slot + 14] = z;
    m[16 * slot + 15] = 1;
    mesh.instanceColor.array.set(color, 3 * slot);
  }

  end() {
    for (const mesh of [this.solid, this.faint]) {
      mesh.visible = mesh.count > 0;
      mesh.instanceMatrix.needsUpdate = true;
      mesh.instanceColor.needsUpdate = true;
    }
  }

  dispose(scene) {
    scene.remove(this.solid, this.faint);
    this.solid.geometry.dispose();
    for (const mesh of [this.solid, this.faint]) {
      mesh.material.dispose();
      mesh.dispose();
    }
  }
}

export class GraphScene {
  // container: the element to draw in; handlers: pick(index or -1) when the user clicks,
  // hover(index or -1, clientX, clientY) as the pointer moves over the nodes.
  constructor(container, handlers) {
    this.container = container;
    this.handlers = handlers;
    this.scene = new THREE.Scene();
    this.nodes = [];
    this.positions = new Float32Array(0);
    this.radii = new Float32Array(0);
    this.meshes = new Map();
    this.links = this.makeLinks();
    this.halo = this.makeHalo();
    this.style = null;
    this.colors = new Map();
    this.frames = 0;
    this.framePending = false;
    this.afterFrame = [];

    this.renderer = this.makeRenderer();
    const surface = this.renderer ? this.renderer.domElement : container;
    this.view = new GraphCamera(surface, () => this.requestFrame());
    this.camera = this.view.camera;
    this.scene.add(this.camera);
    this.scene.add(new THREE.AmbientLight(0xffffff, ambientLight));
    // Lit from the viewer's side, wherever the camera turns.
    const light = new THREE.DirectionalLight(0xffffff, directLight);
    light.position.copy(lightDirection);
    light.target.position.set(0, 0, 0);
    this.camera.add(light, light.target);
    this.listen(surface);
    this.resize();
    window.addEventListener('resize', () => this.resize());
  }

  // Null where WebGL 2 cannot start: the scene then keeps its state and camera without
  // drawing. The context is asked for first, so that its absence is no error. No
  // multisampling: a software renderer would keep and shade four samples of every pixel.
  makeRenderer() {
    const canvas = document.createElement('canvas');
    let context = null;
    try {
      context = canvas.getContext('webgl2', {
        alpha: true, antialias: false, depth: true, stencil: false, powerPreference: 'low-power',
      });
    } catch (error) {
      context = null;
    }
    if (!context) return null;
    try {
      const renderer = new THREE.WebGLRenderer({ canvas, context, antialias: false, alpha: true });
      renderer.setPixelRatio(window.devicePixelRatio || 1);
      renderer.setClearColor(0x000000, 0);
      this.container.appendChild(canvas);
      return renderer;
    } catch (error) {
      return null;
    }
  }

  makeLinks() {
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.BufferAttribute(new Float32Array(0), 3));
    const material = new THREE.LineBasicMaterial({ color: linkColor, transparent: true, opacity: 0.35, depthWrite: false });
    const lines = new THREE.LineSegments(geometry, material);
    lines.frustumCulled = false;
    lines.visible = false;
    this.scene.add(lines);
    return lines;
  }

  makeHalo() {
    const material = new THREE.MeshBasicMaterial({
      color: haloColor, side: THREE.DoubleSide, transparent: true, depthTest: false, depthWrite: false,
    });
    const halo = new THREE.Mesh(new THREE.RingGeometry(1.35, 1.65, 48), material);
    halo.renderOrder = 10;
    halo.visible = false;
    this.scene.add(halo);
    return halo;
  }

  get drawing() {
    return this.renderer !== null;
  }

  colorOf(hex) {
    let color = this.colors.get(hex);
    if (!color) {
      const made = new THREE.Color(hex);
      color = Float32Array.of(made.r, made.g, made.b);
      this.colors.set(hex, color);
    }
    return color;
  }

  // New data: nodes [{type, val, ...}], links [[source, target]] as indices, positions x, y, z
  // per node.
  setGraph(nodes, links, positions) {
    for (const meshes of this.meshes.values()) meshes.dispose(this.scene);
    this.meshes.clear();
    const counts = new Map();
    for (const node of nodes) counts.set(node.type, (counts.get(node.type) || 0) + 1);
    for (const [type, count] of counts) this.meshes.set(type, new TypeMeshes(type, count, this.scene));
    this.nodes = nodes;
    this.radii = Float32Array.from(nodes, nodeRadius);
    this.linkEnds = links;
    const geometry = this.links.geometry;
    geometry.setAttribute('position', new THREE.BufferAttribute(new Float32Array(6 * Math.max(links.length, 1)), 3));
    this.setPositions(positions);
  }

  setPositions(positions) {
    this.positions = positions;
    this.view.setNodes(positions, this.radii);
    if (this.style) this.applyStyle(this.style);
  }

  // style: shown(i), faint(i), highlighted(i), color(i) -> '#rrggbb', linkShown(l), selected
  // (index or -1), searching (a search is on).
  applyStyle(style) {
    this.style = style;
    const p = this.positions;
    for (const meshes of this.meshes.values()) meshes.begin();
    this.nodes.forEach((node, i) => {
      if (!style.shown(i)) return;
      const meshes = this.meshes.get(node.type);
      const scale = this.radii[i] * (style.highlighted(i) ? hitScale : 1);
      meshes.add(style.faint(i) ? meshes.faint : meshes.solid, p[3 * i], p[3 * i + 1], p[3 * i + 2], scale,
        this.colorOf(style.color(i)));
    });
    for (const meshes of this.meshes.values()) meshes.end();

    const attribute = this.links.geometry.getAttribute('position');
    const line = attribute.array;
    let drawn = 0;
    this.linkEnds.forEach(([s, t], l) => {
      if (!style.linkShown(l)) return;
      line.set(p.subarray(3 * s, 3 * s + 3), 6 * drawn);
      line.set(p.subarray(3 * t, 3 * t + 3), 6 * drawn + 3);
      ++drawn;
    });
    attribute.needsUpdate = true;
    this.links.geometry.setDrawRange(0, 2 * drawn);
    this.links.visible = drawn > 0;
    // Thousands of links would hide the nodes behind a grey veil, and a search is about nodes.
    this.links.material.opacity = Math.min(0.35, Math.max(0.08, 0.35 * Math.sqrt(400 / Math.max(drawn, 1))))
      * (style.searching ? 0.4 : 1);
    this.requestFrame();
  }

  // The selected node's ring, turned to the viewer at every frame.
  placeHalo() {
    const selected = this.style ? this.style.selected : -1;
    this.halo.visible = selected >= 0 && this.style.shown(selected);
    if (!this.halo.visible) return;
    const p = this.positions;
    this.halo.position.set(p[3 * selected], p[3 * selected + 1], p[3 * selected + 2]);
    this.halo.quaternion.copy(this.camera.quaternion);
    this.halo.scale.setScalar(this.radii[selected] * (this.style.highlighted(selected) ? hitScale : 1));
  }

  resize() {
    const width = Math.max(this.container.clientWidth, 1);
    const height = Math.max(this.container.clientHeight, 1);
    if (this.renderer) this.renderer.setSize(width, height);
    this.view.setAspect(width / height);
    this.requestFrame();
  }

  requestFrame() {
    if (this.framePending) return;
    this.framePending = true;
    requestAnimationFrame(() => this.frame());
  }

  // Calls back once the next frame is on its way to the screen.
  whenDrawn(callback) {
    this.afterFrame.push(callback);
    this.requestFrame();
  }

  frame() {
    this.framePending = false;
    this.view.step();
    this.placeHalo();
    if (this.renderer) this.renderer.render(this.scene, this.camera);
    ++this.frames;
    const callbacks = this.afterFrame;
    this.afterFrame = [];
    callbacks.forEach((callback) => callback());
  }

  // --- pointing ----------------------------------------------------------------------------

  listen(surface) {
    let down = null;
    let hoverTimer = null;
    let pointer = null;
    surface.addEventListener('pointerdown', (event) => {
      down = { x: event.clientX, y: event.clientY, button: event.button };
    });
    surface.addEventListener('pointerup', (event) => {
      if (down && down.button === 0 && Math.hypot(event.clientX - down.x, event.clientY - down.y) <= clickSlop) {
        this.handlers.pick(this.nodeAt(event.clientX, event.clientY));
      }
      down = null;
    });
    surface.addEventListener('pointermove', (event) => {
      pointer = { x: event.clientX, y: event.clientY, dragging: event.buttons !== 0 };
      // At most one look-up per frame's time, and none while the user turns the view.
      if (hoverTimer !== null) return;
      hoverTimer = setTimeout(() => {
        hoverTimer = null;
        const index = pointer.dragging ? -1 : this.nodeAt(pointer.x, pointer.y);
        surface.style.cursor = index >= 0 ? 'pointer' : '';
        this.handlers.hover(index, pointer.x, pointer.y);
      }, 16);
    });
    surface.addEventListener('pointerleave', () => {
      surface.style.cursor = '';
      this.handlers.hover(-1, 0, 0);
    });
  }

  // The nearest shown node under a point of the page, or -1: each node is projected to the
  // screen with its size there (a little larger when tiny, so that it can still be hit).
  nodeAt(clientX, clientY) {
    if (!this.style) return -1;
    const bounds = this.container.getBoundingClientRect();
    const width = bounds.width;
    const height = bounds.height;
    const x = clientX - bounds.left;
    const y = clientY - bounds.top;
    this.camera.updateMatrixWorld();
    const m = new THREE.Matrix4().multiplyMatrices(this.camera.projectionMatrix, this.camera.matrixWorldInverse).elements;
    const focal = height / 2 / Math.tan(THREE.MathUtils.degToRad(this.camera.fov) / 2);
    const p = this.positions;
    let best = -1;
    let bestDepth = Infinity;
    for (let i = 0; i < this.nodes.length; ++i) {
      if (!this.style.shown(i)) continue;
      const px = p[3 * i], py = p[3 * i + 1], pz = p[3 * i + 2];
      const w = m[3] * px + m[7] * py + m[11] * pz + m[15];
      if (w <= this.camera.near) continue;
      const sx = ((m[0] * px + m[4] * py + m[8] * pz + m[12]) / w + 1) * width / 2;
      const sy = (1 - (m[1] * px + m[5] * py + m[9] * pz + m[13]) / w) * height / 2;
      const reach = Math.max(this.radii[i] * (this.style.highlighted(i) ? hitScale : 1) * focal / w, pickSlop);
      if ((sx - x) ** 2 + (sy - y) ** 2 <= reach * reach && w < bestDepth) {
        best = i;
        bestDepth = w;
      }
    }
    return best;
  }

  // Where the shown nodes fall in the view, in normalised device coordinates (-1 to 1 across
  // the view): for checking what the user sees.
  projected(indices) {
    this.camera.updateMatrixWorld();
    const p = this.positions;
    const point = new THREE.Vector3();
    return Array.from(indices, (i) => {
      point.set(p[3 * i], p[3 * i + 1], p[3 * i + 2]).project(this.camera);
      return [point.x, point.y, point.z];
    });
  }
}
