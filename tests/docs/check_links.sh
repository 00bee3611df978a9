#!/usr/bin/env bash
# Every relative link and image in the documents names a file or folder of the repository,
# and every #fragment a heading of the page it points into. remark parses the Markdown as
# GitHub shows it, so code spans and code blocks are left alone. It reads only the working
# tree: "repository": false in remarkrc.json keeps it from asking git for a host whose
# absolute links it would then try to check.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
remark=$here/node_modules/.bin/remark
if [ ! -x "$remark" ]; then
  echo "remark is not installed: run (cd tests/docs && npm ci), as ./check does" >&2
  exit 1
fi
cd "$here/../.."
exec "$remark" --rc-path tests/docs/remarkrc.json --no-color --frail --quiet --no-stdout \
  README.md CONTRIBUTING.md docs/*.md content/art/README.md
