// The solid each node type is drawn as, as the legend names it, with the materials that draw
// it. A software renderer sets up and bins every face of every node, so the solids keep few
// faces, and the two round ones are drawn as impostors: a sphere or a ring facing the viewer
// is the same from every side, so one square of two faces, shaded as the solid would be,
// stands for each.
import * as THREE from './three.module.js';

// The light, from the viewer's side: up and to the right of the camera, wherever it turns.
export const ambientLight = 1.1;
export const directLight = 1.5;
export const lightDirection = new THREE.Vector3(0.4, 0.8, 2).normalize();

const faintOpacity = 0.16;

// How much larger a node that the search finds is drawn.
export const hitScale = 1.5;

export function nodeRadius(node) {
  return Math.cbrt(Math.max(Number(node.val) || 0, 0.1)) * 4;
}

// Three's instancing attributes (instanceMatrix, instanceColor) come with its prefix; the
// square faces the camera at the node's place, as large as the node.
const impostorVertex = `
varying vec2 vSpot;
varying vec3 vColor;
void main() {
  vec4 centre = modelViewMatrix * instanceMatrix * vec4(0.0, 0.0, 0.0, 1.0);
  float size = length(instanceMatrix[0].xyz);
  vSpot = position.xy;
  vColor = instanceColor;
  gl_Position = projectionMatrix * (centre + vec4(position.xy * size, 0.0, 0.0));
}`;

// The surface's normal at a point of the square, in view space, or a discard outside the
// solid; then Lambert's shading under the scene's lights.
const impostorFragment = (surface) => `
uniform float opacity;
uniform vec3 lightDirection;
uniform float ambientLight;
uniform float directLight;
varying vec2 vSpot;
varying vec3 vColor;
void main() {
  ${surface}
  float light = (ambientLight + directLight * max(dot(normal, lightDirection), 0.0)) / 3.14159265;
  gl_FragColor = vec4(vColor * light, opacity);
  #include <colorspace_fragment>
}`;

const sphereSurface = `
  float across = dot(vSpot, vSpot);
  if (across > 1.0) discard;
  vec3 normal = vec3(vSpot, sqrt(1.0 - across));`;

// A torus seen face on: a band from half the node's radius to all of it, round across.
const ringSurface = `
  float from = length(vSpot);
  float band = (from - 0.75) / 0.25;
  if (abs(band) > 1.0) discard;
  vec3 normal = vec3(normalize(vSpot) * band, sqrt(1.0 - band * band));`;

function impostorMaterial(surface, { faint }) {
  return new THREE.ShaderMaterial({
    vertexShader: impostorVertex,
    fragmentShader: impostorFragment(surface),
    uniforms: {
      opacity: { value: faint ? faintOpacity : 1 },
      lightDirection: { value: lightDirection },
      ambientLight: { value: ambientLight },
      directLight: { value: directLight },
    },
    transparent: faint,
    depthWrite: !faint,
  });
}

function solidMaterial({ faint }) {
  return faint
    ? new THREE.MeshLambertMaterial({ transparent: true, opacity: faintOpacity, depthWrite: false })
    : new THREE.MeshLambertMaterial();
}

const square = () => new THREE.PlaneGeometry(2, 2);

// Per type: its geometry, one unit across, and its material, full or faint.
const solids = {
  project: { geometry: () => new THREE.IcosahedronGeometry(1, 0), material: solidMaterial },
  module: { geometry: () => new THREE.BoxGeometry(1.5, 1.5, 1.5), material: solidMaterial },
  file: { geometry: () => new THREE.ConeGeometry(0.8, 1.6, 8), material: solidMaterial },
  feature: { geometry: () => new THREE.OctahedronGeometry(1, 0), material: solidMaterial },
  decision: { geometry: () => new THREE.DodecahedronGeometry(1, 0), material: solidMaterial },
  memory: { geometry: square, material: (options) => impostorMaterial(sphereSurface, options) },
  task: { geometry: square, material: (options) => impostorMaterial(ringSurface, options) },
  session: { geometry: () => new THREE.CylinderGeometry(0.7, 0.7, 1.2, 8), material: solidMaterial },
  agent: { geometry: () => new THREE.TetrahedronGeometry(1.2, 0), material: solidMaterial },
};

export function solidOf(type) {
  return solids[type] || solids.memory;
}
