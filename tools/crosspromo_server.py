#!/usr/bin/env python3
"""A small local cross-promotion catalogue server for demos and manual checks.

    python3 tools/crosspromo_server.py [--port 8765] [--folder tools/crosspromo_sample]

Serves, on 127.0.0.1 only, GET /catalogue.json (the folder's catalogue.json with every
"{base}" replaced by this server's own address) and the folder's files (the creatives).
Then run the game against it:

    build/gempaint --crosspromo-catalogue http://127.0.0.1:8765/catalogue.json

Standard library only.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    base = ""

    def do_GET(self):
        if self.path.split("?", 1)[0] != "/catalogue.json":
            return super().do_GET()
        try:
            with open(os.path.join(self.directory, "catalogue.json"), encoding="utf-8") as f:
                body = f.read().replace("{base}", self.base).encode("utf-8")
        except OSError:
            self.send_error(404, "no catalogue.json in the folder")
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def list_directory(self, path):
        self.send_error(404, "no listing")
        return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--folder", default=os.path.join(here, "crosspromo_sample"))
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "catalogue.json")):
        print("crosspromo_server: %s has no catalogue.json; run tools/make_crosspromo_sample.py"
              % folder, file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    Handler.base = "http://127.0.0.1:%d" % server.server_address[1]
    print("serving %s/catalogue.json from %s" % (Handler.base, folder), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
