#!/usr/bin/env python3
"""A small FUSE file system for bench/responsive: a folder of a few text
files, one of which, stuck.txt, never answers a read, as a file on a share
that stopped answering does. Serves until it is unmounted.

usage: stuck_fs.py MOUNTPOINT"""
import errno
import stat
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations  # Debian's python3-fusepy

FILES = {
    "a.txt": b"a needle in the first file\nhay\n",
    "stuck.txt": b"a needle that is never read\n" * 100,
    "c.txt": b"hay\nanother needle, in the last file\n",
}
never = threading.Event()


class Stuck(Operations):
    def getattr(self, path, fh=None):
        now = time.time()
        if path == "/":
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2, st_ctime=now, st_mtime=now, st_atime=now)
        data = FILES.get(path[1:])
        if data is None:
            raise FuseOSError(errno.ENOENT)
        return dict(st_mode=stat.S_IFREG | 0o444, st_nlink=1, st_size=len(data), st_ctime=now, st_mtime=now,
                    st_atime=now)

    def readdir(self, path, fh):
        return [".", ".."] + sorted(FILES)

    def destroy(self, path):
        never.set()  # unmounted: the read that waits returns

    def read(self, path, size, offset, fh):
        if path == "/stuck.txt":
            never.wait()  # until the file system is unmounted
            raise FuseOSError(errno.EIO)
        return FILES[path[1:]][offset:offset + size]


if __name__ == "__main__":
    FUSE(Stuck(), sys.argv[1], foreground=True, nothreads=False, ro=True)
