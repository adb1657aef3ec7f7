#!/usr/bin/env python3
"""A small local cross-promotion catalogue server for demos and manual checks.

    python3 tools/crosspromo_server.py [--port 8765] [--folder tools/crosspromo_sample]
                                       [--drip-seconds 1]

Serves, on 127.0.0.1 only, GET /catalogue.json (the folder's catalogue.json with every
"{base}" replaced by this server's own address) and the folder's files (the creatives).
Then run the game against it:

    build/gempaint --crosspromo-catalogue http://127.0.0.1:8765/catalogue.json

Hostile routes, to replay what a bad server does (each is the sample catalogue changed):

    /hostile/zero-refresh.json     "bannerRefreshTime": 0
    /hostile/bad-first.json        in both lists, an entry whose creative answers 404
                                   (/hostile/missing.png) and one whose creative is not a
                                   picture (/hostile/not-a-picture.png), before the good ones
    /hostile/one-orientation.json  the first entry of each list has no landscape creative,
                                   the second no portrait creative
    /hostile/drip.json             the catalogue, sent one byte every --drip-seconds
    /hostile/drip-creative.json    the first creative of each list is /hostile/drip.png, a
                                   picture sent one byte every --drip-seconds

For example:

    build/gempaint --crosspromo-catalogue http://127.0.0.1:8765/hostile/bad-first.json \\
        --crosspromo-show banner

Standard library only.
"""
import argparse
import functools
import http.server
import json
import os
import sys
import time

NOT_A_PICTURE = b"<html><body>this is not a picture</body></html>"


class Handler(http.server.SimpleHTTPRequestHandler):
    base = ""
    drip_seconds = 1.0

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/catalogue.json":
            text = self.catalogue_text()
            if text is not None:
                self.send_body(text.encode("utf-8"), "application/json")
            return
        hostile = {
            "/hostile/zero-refresh.json": self.zero_refresh,
            "/hostile/bad-first.json": self.bad_first,
            "/hostile/one-orientation.json": self.one_orientation,
            "/hostile/drip-creative.json": self.drip_creative,
        }
        if path in hostile:
            catalogue = self.catalogue()
            if catalogue is not None:
                hostile[path](catalogue)
                self.send_body(json.dumps(catalogue, indent=2).encode("utf-8"),
                               "application/json")
            return
        if path == "/hostile/drip.json":
            text = self.catalogue_text()
            if text is not None:
                self.send_drip(text.encode("utf-8"), "application/json")
            return
        if path == "/hostile/drip.png":
            try:
                with open(os.path.join(self.directory, self.first_creative()), "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404, "no creative to drip")
                return
            self.send_drip(body, "image/png")
            return
        if path == "/hostile/not-a-picture.png":
            self.send_body(NOT_A_PICTURE, "image/png")
            return
        if path.startswith("/hostile/"):
            self.send_error(404, "not found")
            return
        super().do_GET()

    # ---- the catalogue and its hostile variants ----

    def catalogue_text(self):
        try:
            with open(os.path.join(self.directory, "catalogue.json"), encoding="utf-8") as f:
                return f.read().replace("{base}", self.base)
        except OSError:
            self.send_error(404, "no catalogue.json in the folder")
            return None

    def catalogue(self):
        text = self.catalogue_text()
        return None if text is None else json.loads(text)

    def first_creative(self):
        with open(os.path.join(self.directory, "catalogue.json"), encoding="utf-8") as f:
            catalogue = json.load(f)
        address = catalogue["bannerGamesList"]["bannerDataList"][0]["portraitImagePath"]
        return address.replace("{base}/", "", 1)

    @staticmethod
    def lists(catalogue):
        return (catalogue["interstitialGamesList"]["interstitialDataList"],
                catalogue["bannerGamesList"]["bannerDataList"])

    def zero_refresh(self, catalogue):
        catalogue["bannerGamesList"]["bannerRefreshTime"] = 0

    def bad_first(self, catalogue):
        for entries in self.lists(catalogue):
            bad = []
            for name, creative in (("missing", "missing.png"),
                                   ("notapicture", "not-a-picture.png")):
                address = "%s/hostile/%s" % (self.base, creative)
                bad.append({"storeID": "com.example.%s" % name, "portraitImagePath": address,
                            "landscapeImagePath": address})
            entries[:0] = bad

    def one_orientation(self, catalogue):
        for entries in self.lists(catalogue):
            entries[0]["landscapeImagePath"] = ""
            if len(entries) > 1:
                entries[1]["portraitImagePath"] = ""

    def drip_creative(self, catalogue):
        for entries in self.lists(catalogue):
            address = "%s/hostile/drip.png" % self.base
            entries[0]["portraitImagePath"] = address
            entries[0]["landscapeImagePath"] = address

    # ---- answers ----

    def send_body(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_drip(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(self.drip_seconds)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as it should

    def end_headers(self):
        # The browser build's page comes from another origin (its own server): it may read.
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "no listing")
        return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--folder", default=os.path.join(here, "crosspromo_sample"))
    parser.add_argument("--drip-seconds", type=float, default=1.0,
                        help="pause between the bytes of the drip routes (default 1)")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "catalogue.json")):
        print("crosspromo_server: %s has no catalogue.json; run tools/make_crosspromo_sample.py"
              % folder, file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.daemon_threads = True
    Handler.base = "http://127.0.0.1:%d" % server.server_address[1]
    Handler.drip_seconds = max(0.0, args.drip_seconds)
    print("serving %s/catalogue.json from %s" % (Handler.base, folder), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
