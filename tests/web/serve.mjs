// A static file server for the built page, on 127.0.0.1 only: what scripts/web serves the game
// with and what the browser test loads it from. Any static web server does the same job; this one
// is here so that playing needs nothing beyond node. The game needs no special headers (it uses no
// threads), only the right MIME type for .wasm so that browsers compile it while it downloads.
//
//   node tests/web/serve.mjs PAGE_DIR [--port N]     (port 0, the default, takes a free one)
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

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

// Resolves with {server, url} once listening. Requests are logged through `log` when given.
export function serve(pageDir, { port = 0, log = null } = {}) {
  const root = resolve(pageDir);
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
    response.writeHead(200, {
      "Content-Type": kTypes[extname(file)] ?? "application/octet-stream",
      "Content-Length": info.size,
      // A rebuilt game must not meet an old cached half of itself.
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") {
      return response.end();
    }
    createReadStream(file).pipe(response);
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
