// A static file server for the built page, on 127.0.0.1 only: what scripts/web serves the game
// with and what the browser test loads it from. Any static web server does the same job; this one
// is here so that playing needs nothing beyond node. The game needs no special headers (it uses no
// threads), only the right MIME types (.wasm, so that browsers compile it while it downloads) and,
// to be light, compressed answers: Brotli or gzip, whichever the browser takes, made once per
// file and kept in memory. Files carry an ETag, so that a browser (or the service worker) that
// already holds one is answered "304 Not Modified".
//
//   node tests/web/serve.mjs PAGE_DIR [--port N]     (port 0, the default, takes a free one)
import { readdir, readFile, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
};
// Pictures are compressed already.
const kCompressed = new Set([".html", ".js", ".mjs", ".css", ".json", ".wasm", ".data",
                             ".webmanifest", ".svg"]);

// The file's bytes and their compressed forms, made on first asking, per file and version.
const gEncodings = new Map();
async function encodingsOf(file, info) {
  const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
  const known = gEncodings.get(file);
  if (known && known.tag === tag) {
    return known;
  }
  const identity = await readFile(file);
  const made = { tag, identity };
  if (kCompressed.has(extname(file))) {
    made.br = brotliCompressSync(identity, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: identity.length },
    });
    made.gzip = gzipSync(identity, { level: 9 });
  }
  gEncodings.set(file, made);
  return made;
}

// The best encoding the request accepts (q=0 refuses one): br, then gzip, else none.
export function chooseEncoding(acceptEncoding, available) {
  const accepted = new Map();
  for (const part of (acceptEncoding || "").split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";");
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  return ["br", "gzip"].find((name) => available.includes(name) && accepted.get(name) > 0) ??
         null;
}

// The file under root that a request names, or null when it would leave root.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://127.0.0.1").pathname);
  } catch {
    return null;
  }
  if (path.endsWith("/")) {
    path += "index.html";
  }
  const file = normalize(join(root, path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// Resolves with {server, url} once listening, with the page's files compressed beforehand (so that
// no first visit waits on it). Requests are logged through `log` when given.
export async function serve(pageDir, { port = 0, log = null } = {}) {
  const root = resolve(pageDir);
  for (const entry of await readdir(root, { withFileTypes: true })) {
    if (entry.isFile()) {
      const file = join(root, entry.name);
      await encodingsOf(file, await stat(file));
    }
  }
  const server = createServer(async (request, response) => {
    const file = fileFor(root, request.url);
    const refuse = (status, text) => {
      response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
      response.end(text + "\n");
      log?.(`${status} ${request.method} ${request.url}`);
    };
    if (request.method !== "GET" && request.method !== "HEAD") {
      return refuse(405, "only GET and HEAD");
    }
    if (file === null) {
      return refuse(403, "outside the page folder");
    }
    let info;
    try {
      info = await stat(file);
    } catch {
      return refuse(404, "not found");
    }
    if (!info.isFile()) {
      return refuse(404, "not a file");
    }
    let encodings;
    try {
      encodings = await encodingsOf(file, info);
    } catch (error) {
      return refuse(500, `cannot read the file: ${error.message}`);
    }
    const headers = {
      // A rebuilt game must not meet an old cached half of itself: asked again each time, and
      // answered 304 while unchanged.
      "Cache-Control": "no-cache",
      ETag: encodings.tag,
      Vary: "Accept-Encoding",
    };
    if (request.headers["if-none-match"] === encodings.tag) {
      response.writeHead(304, headers);
      log?.(`304 ${request.method} ${request.url}`);
      return response.end();
    }
    const encoding = chooseEncoding(request.headers["accept-encoding"],
                                    ["br", "gzip"].filter((name) => encodings[name]));
    const body = encoding ? encodings[encoding] : encodings.identity;
    headers["Content-Type"] = kTypes[extname(file)] ?? "application/octet-stream";
    headers["Content-Length"] = body.length;
    if (encoding) {
      headers["Content-Encoding"] = encoding;
    }
    response.writeHead(200, headers);
    log?.(`200 ${request.method} ${request.url}${encoding ? " " + encoding : ""}`);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => {
      server.off("error", failed);
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf("--port");
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 0;
  if (args.length !== 1 || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node serve.mjs PAGE_DIR [--port N]");
    process.exit(2);
  }
  try {
    await stat(join(args[0], "index.html"));
  } catch {
    console.error(`serve: ${args[0]} has no index.html (build the web preset first)`);
    process.exit(2);
  }
  serve(args[0], { port }).then(
    ({ url }) => console.log(`Inkhold is served at ${url}  (Ctrl-C stops it)`),
    (error) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
