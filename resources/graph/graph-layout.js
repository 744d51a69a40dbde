// Where each node of the graph stands, worked out in a bounded number of steps before the
// graph is drawn, so that the picture is still from its first frame and costs nothing once
// drawn.
//
// The nodes of one project fill a ball of their own, the project at its centre and the nodes
// linked to it nearest; the balls lie around the nodes of no project (the AI agents). A few
// relaxation steps then pull linked nodes together and push near nodes apart. The work stays
// bounded however large the graph: repulsion only reaches the nodes of neighbouring cells of
// a grid, and the number of steps shrinks as the graph grows.

const spacing = 22; // between neighbouring nodes in a ball
const linkLength = 30;
const goldenAngle = Math.PI * (3 - Math.sqrt(5));
// Repulsion's pair visits over all steps: a tenth of a second or so, whatever the graph.
const relaxationBudget = 3e6;
const visitsPerNode = 50;

// A direction on the unit sphere; i of n spread evenly.
function fibonacciDirection(i, n, out) {
  const y = n > 1 ? 1 - (2 * (i + 0.5)) / n : 0;
  const ring = Math.sqrt(Math.max(0, 1 - y * y));
  const angle = i * goldenAngle;
  out[0] = Math.cos(angle) * ring;
  out[1] = y;
  out[2] = Math.sin(angle) * ring;
  return out;
}

function ballRadius(count) {
  return spacing * Math.cbrt((3 * count) / (4 * Math.PI)) + spacing / 2;
}

// The same numbers for the same seed, so that a graph is laid out alike each time.
function randomSequence(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state / 4294967296;
  };
}

// The nodes by project; those of no project form the core (key '').
function clustersOf(nodes) {
  const index = new Map();
  const clusters = [];
  const clusterOf = new Int32Array(nodes.length);
  nodes.forEach((node, i) => {
    const key = typeof node.projectId === 'string' ? node.projectId : '';
    let cluster = index.get(key);
    if (cluster === undefined) {
      cluster = clusters.length;
      index.set(key, cluster);
      clusters.push({ key, members: [] });
    }
    clusters[cluster].members.push(i);
    clusterOf[i] = cluster;
  });
  return { clusters, clusterOf };
}

// The balls' centres: the core at the centre, the projects around it, none overlapping.
function placeClusters(clusters, random) {
  const k = clusters.length;
  const centres = new Float64Array(3 * k);
  const radii = clusters.map((cluster) => ballRadius(cluster.members.length));
  const shell = Math.cbrt(radii.reduce((sum, r) => sum + r * r * r, 0));
  const around = clusters.map((cluster, c) => c).filter((c) => clusters[c].key !== '');
  const direction = new Float64Array(3);
  around.forEach((c, i) => {
    fibonacciDirection(i, around.length, direction);
    const distance = k === 1 ? 0 : shell + radii[c];
    for (let d = 0; d < 3; ++d) centres[3 * c + d] = direction[d] * distance;
  });
  const movable = clusters.map((cluster) => (cluster.key === '' ? 0 : 1));
  const steps = Math.min(200, Math.max(10, Math.floor(4e6 / (k * k))));
  for (let step = 0; step < steps; ++step) {
    for (let a = 0; a < k; ++a) {
      for (let b = a + 1; b < k; ++b) {
        const share = movable[a] + movable[b];
        if (share === 0) continue;
        let dx = centres[3 * b] - centres[3 * a];
        let dy = centres[3 * b + 1] - centres[3 * a + 1];
        let dz = centres[3 * b + 2] - centres[3 * a + 2];
        let distance = Math.hypot(dx, dy, dz);
        if (distance === 0) {
          dx = random() - 0.5;
          dy = random() - 0.5;
          dz = random() - 0.5;
          distance = Math.hypot(dx, dy, dz);
        }
        const wanted = radii[a] + radii[b] + spacing;
        if (distance >= wanted) continue;
        const push = (wanted - distance) / distance / share;
        for (const [c, sign] of [[a, -movable[a]], [b, movable[b]]]) {
          centres[3 * c] += dx * push * sign;
          centres[3 * c + 1] += dy * push * sign;
          centres[3 * c + 2] += dz * push * sign;
        }
      }
    }
    // Gently inwards, so that the balls close up around the core.
    for (let c = 0; c < 3 * k; ++c) centres[c] *= 0.99;
  }
  return { centres, radii };
}

// Each ball's nodes from the centre outwards: its largest node (the project), then breadth
// first along the links inside the ball, then the nodes linked to nothing there, largest first.
function fillOrder(members, nodes, neighbours, clusterOf) {
  const bySize = members.slice().sort((a, b) => (nodes[b].val || 0) - (nodes[a].val || 0) || a - b);
  const placed = new Set();
  const order = [];
  for (const root of bySize) {
    if (placed.has(root)) continue;
    placed.add(root);
    order.push(root);
    for (let head = order.length - 1; head < order.length; ++head) {
      for (const next of neighbours[order[head]]) {
        if (!placed.has(next) && clusterOf[next] === clusterOf[root]) {
          placed.add(next);
          order.push(next);
        }
      }
    }
  }
  return order;
}

function startPositions(nodes, clusters, clusterOf, neighbours, centres, radii, random) {
  const positions = new Float64Array(3 * nodes.length);
  const direction = new Float64Array(3);
  const turn = random() * Math.PI * 2;
  const cos = Math.cos(turn);
  const sin = Math.sin(turn);
  clusters.forEach((cluster, c) => {
    const order = fillOrder(cluster.members, nodes, neighbours, clusterOf);
    const n = order.length;
    order.forEach((member, i) => {
      fibonacciDirection(i, n, direction);
      const r = n === 1 ? 0 : (radii[c] - spacing / 2) * Math.cbrt((i + 0.5) / n);
      positions[3 * member] = centres[3 * c] + (direction[0] * cos - direction[2] * sin) * r;
      positions[3 * member + 1] = centres[3 * c + 1] + direction[1] * r;
      positions[3 * member + 2] = centres[3 * c + 2] + (direction[0] * sin + direction[2] * cos) * r;
    });
  });
  return positions;
}

// A grid of cells as wide as the reach of repulsion, its nodes sorted by cell so that a
// node meets those of its own and the 26 neighbouring cells one after the other in memory.
class Grid {
  constructor(n, cell) {
    this.n = n;
    this.cell = cell;
    this.size = 2 * n + 1;
    this.start = new Int32Array(this.size + 1);
    this.fill = new Int32Array(this.size);
    this.order = new Int32Array(n);
    this.key = new Int32Array(n);
    this.x = new Float64Array(n);
    this.y = new Float64Array(n);
    this.z = new Float64Array(n);
    this.seen = new Int32Array(27);
  }

  hash(cx, cy, cz) {
    return (((cx * 73856093) ^ (cy * 19349663) ^ (cz * 83492791)) >>> 0) % this.size;
  }

  sort(positions) {
    const { n, cell, start, key } = this;
    start.fill(0);
    for (let i = 0; i < n; ++i) {
      key[i] = this.hash(Math.floor(positions[3 * i] / cell), Math.floor(positions[3 * i + 1] / cell),
        Math.floor(positions[3 * i + 2] / cell));
      ++start[key[i] + 1];
    }
    for (let h = 0; h < this.size; ++h) start[h + 1] += start[h];
    this.fill.set(start.subarray(0, this.size));
    for (let i = 0; i < n; ++i) {
      const slot = this.fill[key[i]]++;
      this.order[slot] = i;
      this.x[slot] = positions[3 * i];
      this.y[slot] = positions[3 * i + 1];
      this.z[slot] = positions[3 * i + 2];
    }
  }

  // Adds to each node's velocity a push away from every node nearer than a cell.
  repel(positions, velocities, strength) {
    this.sort(positions);
    const { n, cell, start, x: xs, y: ys, z: zs, seen } = this;
    const reach2 = cell * cell;
    const k = strength / cell;
    let seenCount = 0;
    let lastX = NaN, lastY = NaN, lastZ = NaN;
    for (let a = 0; a < n; ++a) {
      const x = xs[a], y = ys[a], z = zs[a];
      const cx = Math.floor(x / cell), cy = Math.floor(y / cell), cz = Math.floor(z / cell);
      // Nodes of one cell follow each other: their neighbouring cells are found once.
      if (cx !== lastX || cy !== lastY || cz !== lastZ) {
        lastX = cx;
        lastY = cy;
        lastZ = cz;
        seenCount = 0;
        for (let ox = -1; ox <= 1; ++ox) {
          for (let oy = -1; oy <= 1; ++oy) {
            for (let oz = -1; oz <= 1; ++oz) {
              const h = this.hash(cx + ox, cy + oy, cz + oz);
              let repeated = false;
              for (let s = 0; s < seenCount && !repeated; ++s) repeated = seen[s] === h;
              if (!repeated) seen[seenCount++] = h;
            }
          }
        }
      }
      let fx = 0, fy = 0, fz = 0;
      for (let s = 0; s < seenCount; ++s) {
        const h = seen[s];
        for (let b = start[h], end = start[h + 1]; b < end; ++b) {
          let dx = x - xs[b], dy = y - ys[b], dz = z - zs[b];
          let d2 = dx * dx + dy * dy + dz * dz;
          if (d2 >= reach2 || b === a) continue;
          if (d2 < 1e-6) {
            // Two nodes on one point: apart along a direction of their own.
            dx = (a - b) * 1e-3;
            dy = 1e-3;
            dz = 0;
            d2 = dx * dx + dy * dy;
          }
          const d = Math.sqrt(d2);
          const push = (cell - d) / d;
          fx += dx * push;
          fy += dy * push;
          fz += dz * push;
        }
      }
      const i = this.order[a];
      velocities[3 * i] += fx * k;
      velocities[3 * i + 1] += fy * k;
      velocities[3 * i + 2] += fz * k;
    }
  }
}

// Ropes along the links: they pull ends that are further apart than their length, and never
// push (repulsion does). A rope to a node with many links is as long as the ball its
// neighbours fill, so that a project's memories fill its ball instead of crowding onto one
// shell. A rope's pull is shared between its ends as in d3-force, the end with fewer links
// moving more; ropes between projects pull only a little, so that each project keeps its ball.
class Ropes {
  constructor(links, clusterOf, n) {
    const degree = new Int32Array(n);
    for (const [s, t] of links) {
      ++degree[s];
      ++degree[t];
    }
    this.ends = new Int32Array(2 * links.length);
    this.weights = new Float64Array(links.length);
    this.biases = new Float64Array(links.length);
    this.lengths = new Float64Array(links.length);
    links.forEach(([s, t], l) => {
      this.ends[2 * l] = s;
      this.ends[2 * l + 1] = t;
      this.weights[l] = (clusterOf[s] === clusterOf[t] ? 1 : 0.02) / Math.min(degree[s], degree[t]);
      this.biases[l] = degree[s] / (degree[s] + degree[t]);
      this.lengths[l] = Math.max(linkLength, 0.8 * ballRadius(Math.max(degree[s], degree[t])));
    });
  }

  pull(positions, velocities, alpha) {
    const { ends, weights, biases, lengths } = this;
    for (let l = 0; l < weights.length; ++l) {
      const s = 3 * ends[2 * l], t = 3 * ends[2 * l + 1];
      if (s === t) continue;
      let dx = positions[t] + velocities[t] - positions[s] - velocities[s];
      let dy = positions[t + 1] + velocities[t + 1] - positions[s + 1] - velocities[s + 1];
      let dz = positions[t + 2] + velocities[t + 2] - positions[s + 2] - velocities[s + 2];
      const d = Math.hypot(dx, dy, dz);
      if (d <= lengths[l]) continue;
      const k = ((d - lengths[l]) / d) * alpha * weights[l];
      dx *= k;
      dy *= k;
      dz *= k;
      const b = biases[l];
      velocities[t] -= dx * b;
      velocities[t + 1] -= dy * b;
      velocities[t + 2] -= dz * b;
      velocities[s] += dx * (1 - b);
      velocities[s + 1] += dy * (1 - b);
      velocities[s + 2] += dz * (1 - b);
    }
  }
}

// How many relaxation steps a graph of n nodes gets.
export function relaxationSteps(n) {
  return Math.max(6, Math.min(80, Math.floor(relaxationBudget / (Math.max(n, 1) * visitsPerNode))));
}

// nodes: [{projectId, val}], links: [[source index, target index]]; returns x, y, z per node
// in a Float32Array. The same graph and seed give the same layout; another seed, another.
export function layOut(nodes, links, seed = 1) {
  const n = nodes.length;
  const random = randomSequence(seed);
  const { clusters, clusterOf } = clustersOf(nodes);
  const neighbours = nodes.map(() => []);
  for (const [s, t] of links) {
    neighbours[s].push(t);
    neighbours[t].push(s);
  }
  const { centres, radii } = placeClusters(clusters, random);
  const positions = startPositions(nodes, clusters, clusterOf, neighbours, centres, radii, random);
  const velocities = new Float64Array(3 * n);
  const grid = new Grid(n, spacing * 1.2);
  const ropes = new Ropes(links, clusterOf, n);
  const steps = relaxationSteps(n);
  let alpha = 1;
  const decay = 1 - Math.pow(0.02, 1 / steps);
  for (let step = 0; step < steps; ++step) {
    grid.repel(positions, velocities, 0.6 * alpha);
    ropes.pull(positions, velocities, alpha);
    for (let i = 0; i < n; ++i) {
      const c = clusterOf[i];
      const dx = centres[3 * c] - positions[3 * i];
      const dy = centres[3 * c + 1] - positions[3 * i + 1];
      const dz = centres[3 * c + 2] - positions[3 * i + 2];
      // A node that left its ball is drawn back, so that nodes linked to nothing there, or
      // pulled by other projects, stay with their project; inside, nothing holds it.
      const out = Math.hypot(dx, dy, dz);
      const back = out > radii[c] ? (1 - radii[c] / out) * 0.2 * alpha : 0;
      velocities[3 * i] = (velocities[3 * i] + dx * back) * 0.6;
      velocities[3 * i + 1] = (velocities[3 * i + 1] + dy * back) * 0.6;
      velocities[3 * i + 2] = (velocities[3 * i + 2] + dz * back) * 0.6;
      positions[3 * i] += velocities[3 * i];
      positions[3 * i + 1] += velocities[3 * i + 1];
      positions[3 * i + 2] += velocities[3 * i + 2];
    }
    alpha -= alpha * decay;
  }
  return Float32Array.from(positions);
}
