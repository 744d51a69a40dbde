// The camera and the user's control of it (orbit, zoom and pan with the pointer), and the
// moves the page makes: fitting the view to a set of nodes, and flying to one node. A move
// asks for frames only while it lasts.
import * as THREE from './three.module.js';
import { OrbitControls } from './OrbitControls.js';
import { hitScale } from './graph-solids.js';

const flightMs = 600;
const fitMargin = 1.08; // room left around the nodes a fit takes in
const minimumFit = 60; // the least half-height a fit shows, for a branch of one node
const nearness = 12; // a flight ends this many node radii from the node, up and down the view

function easeInOut(t) {
  return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2;
}

export class GraphCamera {
  // surface: the element the user drags on; requestFrame: asks for one frame.
  constructor(surface, requestFrame) {
    this.requestFrame = requestFrame;
    this.camera = new THREE.PerspectiveCamera(45, 1, 1, 10000);
    this.camera.position.set(0, 0, 400);
    this.controls = new OrbitControls(this.camera, surface);
    this.controls.addEventListener('change', () => requestFrame());
    // Once the user moves the view, a new size of the page no longer fits it again.
    this.controls.addEventListener('start', () => {
      this.fitted = null;
    });
    this.fitted = null;
    this.flight = null;
    this.positions = new Float32Array(0);
    this.radii = new Float32Array(0);
    this.whole = { centre: new THREE.Vector3(), radius: 1 };
  }

  // Where the nodes are (x, y, z each) and how large.
  setNodes(positions, radii) {
    this.positions = positions;
    this.radii = radii;
    this.whole = this.boundsOf(radii.map((r, i) => i));
  }

  setAspect(aspect) {
    this.camera.aspect = aspect;
    this.camera.updateProjectionMatrix();
    if (this.fitted) this.fit(this.fitted, { animate: false });
  }

  get target() {
    return this.controls.target;
  }

  get flying() {
    return this.flight !== null;
  }

  point(i, out) {
    return out.set(this.positions[3 * i], this.positions[3 * i + 1], this.positions[3 * i + 2]);
  }

  // The sphere around the given nodes (an array of indices), their solids included.
  boundsOf(indices) {
    const box = new THREE.Box3();
    const point = new THREE.Vector3();
    for (const i of indices) box.expandByPoint(this.point(i, point));
    const centre = box.isEmpty() ? new THREE.Vector3() : box.getCenter(new THREE.Vector3());
    let radius = 0;
    for (const i of indices) radius = Math.max(radius, this.point(i, point).distanceTo(centre) + this.radii[i] * hitScale);
    return { centre, radius: Math.max(radius, 1) };
  }

  // The camera's directions: across the view, up it, and back from the target to the camera.
  viewAxes() {
    const back = this.camera.position.clone().sub(this.controls.target);
    if (back.lengthSq() < 1e-6) back.set(0, 0, 1);
    back.normalize();
    const right = new THREE.Vector3().crossVectors(this.camera.up, back);
    if (right.lengthSq() < 1e-6) right.set(1, 0, 0);
    right.normalize();
    const up = new THREE.Vector3().crossVectors(back, right);
    return { back, right, up };
  }

  // Turns the view onto the given nodes, at once or in a flight, keeping the direction it
  // looks in: the camera comes as near as it can while every node (its solid included) stays
  // inside the view. The view keeps fitting them when the page changes size, until the user
  // moves it.
  fit(indices, { animate }) {
    this.fitted = indices;
    const view = this.viewAxes();
    const point = new THREE.Vector3();
    const { centre } = this.boundsOf(indices);
    // Centred on the nodes as the camera sees them across.
    let left = Infinity, right = -Infinity, bottom = Infinity, top = -Infinity;
    for (const i of indices) {
      this.point(i, point).sub(centre);
      left = Math.min(left, point.dot(view.right));
      right = Math.max(right, point.dot(view.right));
      bottom = Math.min(bottom, point.dot(view.up));
      top = Math.max(top, point.dot(view.up));
    }
    centre.addScaledVector(view.right, (left + right) / 2).addScaledVector(view.up, (bottom + top) / 2);
    const vertical = Math.tan(THREE.MathUtils.degToRad(this.camera.fov) / 2) / fitMargin;
    const horizontal = vertical * this.camera.aspect;
    let distance = minimumFit / vertical;
    for (const i of indices) {
      this.point(i, point).sub(centre);
      const r = this.radii[i] * hitScale;
      const across = Math.max((Math.abs(point.dot(view.right)) + r) / horizontal,
        (Math.abs(point.dot(view.up)) + r) / vertical);
      distance = Math.max(distance, across + point.dot(view.back) + r);
    }
    this.lookAt(centre, distance, animate);
  }

  // Flies to a node, near enough to tell it from its neighbours.
  flyTo(index) {
    this.fitted = null;
    const vertical = Math.tan(THREE.MathUtils.degToRad(this.camera.fov) / 2);
    this.lookAt(this.point(index, new THREE.Vector3()), (this.radii[index] * nearness) / vertical, true);
  }

  lookAt(centre, distance, animate) {
    const to = { position: centre.clone().addScaledVector(this.viewAxes().back, distance), target: centre.clone() };
    // Near and far enough for the whole graph from anywhere the user may zoom to.
    this.camera.near = Math.max(0.5, distance / 200);
    this.camera.far = distance + 4 * this.whole.radius + this.whole.centre.distanceTo(centre) + 1000;
    this.camera.updateProjectionMatrix();
    this.controls.maxDistance = Math.max(this.camera.far / 2, distance * 2);
    if (!animate) {
      this.flight = null;
      this.place(to.position, to.target);
      return;
    }
    this.flight = {
      from: { position: this.camera.position.clone(), target: this.controls.target.clone() },
      to,
      start: performance.now(),
    };
    this.requestFrame();
  }

  // One frame's step of a flight; the next frame is asked for until it lands.
  step() {
    if (!this.flight) return;
    const { from, to, start } = this.flight;
    const t = Math.min(1, (performance.now() - start) / flightMs);
    const e = easeInOut(t);
    this.place(from.position.clone().lerp(to.position, e), from.target.clone().lerp(to.target, e));
    if (t >= 1) this.flight = null;
  }

  place(position, target) {
    this.camera.position.copy(position);
    this.controls.target.copy(target);
    this.controls.update();
    this.requestFrame();
  }
}
