"""Writes the files a generator script makes, or with check lists the ones
that differ from what is stored (the ...UpToDate tests use check)."""
import os


def sync(root, files, check):
    """Writes each {relative path: bytes} under root that differs; with
    check, writes nothing. Gives the relative paths that differed."""
    stale = []
    for relative, data in sorted(files.items()):
        path = os.path.join(root, relative)
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == data:
            continue
        if check:
            stale.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return stale
