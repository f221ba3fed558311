#!/usr/bin/python3
"""Checks that the install list of scripts/deps.sh is complete.

After a build, every file the build read from the system (package
configuration files CMake found, headers, libraries on the link lines, the
tools CMake chose) and every program the tests and run.sh start must come
from a Debian package that scripts/deps.sh installs, directly or through
its dependencies (Depends and Pre-Depends only, as apt-get
--no-install-recommends installs), or from the base system a bare Debian
machine starts with (essential and required packages).

A file that no package, or a package outside that closure, supplies is
named with its package, and the check fails: a machine where that package
was installed by hand would otherwise hide the gap.

    scripts/check_deps.py [build folder]     (default: build)
"""

import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Programs and Python modules started by the tests (python3 with pyftpdlib
# for the FTP server) and by run.sh (Xvfb) with the list that brings them in.
PROGRAMS = {
    "VK_BUILD_PACKAGES": ["/usr/bin/python3"],
    "VK_RUN_PACKAGES": ["xvfb-run", "Xvfb", "xauth"],
}
PYTHON_MODULES = {"VK_BUILD_PACKAGES": ["pyftpdlib"]}


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def install_lists():
    """The package lists of scripts/deps.sh, as the shell sees them."""
    out = run(["bash", "-c",
               'source scripts/deps.sh; echo $VK_BUILD_PACKAGES; echo $VK_RUN_PACKAGES'],
              cwd=ROOT).splitlines()
    return {"VK_BUILD_PACKAGES": out[0].split(), "VK_RUN_PACKAGES": out[1].split()}


def closure(packages):
    """Every package apt-get --no-install-recommends may install for these.

    apt-cache answers from the archive's package lists; a machine that never
    ran apt-get update has none, and then the installed packages' own
    Depends and Pre-Depends (dpkg's status, with Provides for virtual names)
    give the same closure, since the build's packages are all installed."""
    try:
        out = run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                   "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"] + packages)
    except subprocess.CalledProcessError:
        return installed_closure(packages)
    names = set(packages)
    for line in out.splitlines():
        name = line.split(":", 1)[1] if re.match(r"\s*\|?(Pre)?Depends:", line) else line
        name = name.strip().strip("<>").split(":")[0]
        if name:
            names.add(name)
    return names


def installed_closure(packages):
    out = run(["dpkg-query", "-W", "-f", "${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n"])
    depends, providers = {}, {}
    for line in out.splitlines():
        package, deps, provides = line.split("\t")
        depends[package] = [d.strip().split(" ")[0].split(":")[0]
                            for group in deps.split(",") for d in group.split("|") if d.strip()]
        for p in provides.split(","):
            if p.strip():
                providers.setdefault(p.strip().split(" ")[0], []).append(package)
    names, todo = set(), list(packages)
    while todo:
        name = todo.pop()
        if name in names:
            continue
        names.add(name)
        todo += depends.get(name, []) + providers.get(name, [])
    return names


def base_system():
    out = run(["dpkg-query", "-W", "-f", "${Package}\t${Essential}\t${Priority}\n"])
    return {p for p, ess, prio in (l.split("\t") for l in out.splitlines())
            if ess == "yes" or prio == "required"}


def owners():
    """Installed file -> package, from dpkg's own file lists."""
    owner = {}
    for lst in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(lst)[:-len(".list")].split(":")[0]
        with open(lst, encoding="utf-8", errors="surrogateescape") as f:
            for path in f:
                owner.setdefault(path.rstrip("\n"), package)
    return owner


def owner_of(path, owner):
    """The package of a file, across /usr-merge aliases and symbolic links."""
    candidates = []
    for p in (os.path.normpath(path), os.path.realpath(path)):
        candidates.append(p)
        for top in ("/bin/", "/sbin/", "/lib/", "/lib64/"):
            if p.startswith("/usr" + top):
                candidates.append(p[len("/usr"):])
            elif p.startswith(top):
                candidates.append("/usr" + p)
    for c in candidates:
        if c in owner:
            return owner[c]
    return None


def outside_project(path, build):
    path = os.path.normpath(path)
    return (os.path.isabs(path) and not path.startswith(ROOT + os.sep)
            and not path.startswith(build + os.sep) and not path.startswith("/tmp/"))


def cmake_cache_files(build):
    """Package configuration folders (*_DIR) and the tools CMake chose."""
    files = []
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"([A-Za-z0-9_.+-]+):(PATH|FILEPATH)=(/.*)$", line.rstrip("\n"))
            if not m or not outside_project(m.group(3), build):
                continue
            name, kind, value = m.groups()
            if kind == "PATH" and name.endswith("_DIR") and os.path.isdir(value):
                # A package's configuration folder (Qt6OpenGL_DIR ...); an
                # include folder is covered by the headers actually used.
                files += [os.path.join(value, e) for e in os.listdir(value)
                          if e.endswith(".cmake") and os.path.isfile(os.path.join(value, e))]
            elif kind == "FILEPATH" and name.startswith("CMAKE_") and os.path.isfile(value):
                # The compiler, archiver, Ninja ... the build runs.
                files.append(value)
    return files


def ninja_dependency_files(build):
    """Headers every object was compiled from, as Ninja recorded them."""
    out = run(["ninja", "-C", build, "-t", "deps"])
    return [l.strip() for l in out.splitlines() if l.startswith("    /")]


def link_line_files(build):
    """Libraries named on the link lines, -lname resolved as the compiler does."""
    files = set()
    names = set()
    commands = run(["ninja", "-C", build, "-t", "commands"]).splitlines()
    for command in commands:
        if " -c " in command or " -o " not in command:
            continue
        for token in shlex.split(command):
            if token.startswith("/") and re.search(r"\.(so(\.[0-9.]+)?|a)$", token):
                files.add(token)
            elif token.startswith("-l") and len(token) > 2:
                names.add(token[2:])
    for name in names:
        for suffix in (".so", ".a"):
            found = run(["g++", "-print-file-name=lib%s%s" % (name, suffix)]).strip()
            if os.path.isabs(found):
                files.add(found)
                break
    return sorted(files)


def program_files(names):
    """The programs' paths; a program that is not there at all is a gap too."""
    return [shutil.which(name) or "program %s is not installed" % name for name in names]


def module_files(names):
    files = []
    for name in names:
        try:
            files.append(run(["/usr/bin/python3", "-c",
                              "import %s; print(%s.__file__)" % (name, name)]).strip())
        except (subprocess.CalledProcessError, FileNotFoundError):
            files.append("Python module %s cannot be imported by /usr/bin/python3" % name)
    return files


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        print("check_deps: no build in %s: build first (./test.sh)" % build)
        return 2
    lists = install_lists()
    owner = owners()
    allowed_build = closure(lists["VK_BUILD_PACKAGES"]) | base_system()
    allowed_run = allowed_build | closure(lists["VK_RUN_PACKAGES"])

    groups = [
        ("VK_BUILD_PACKAGES", allowed_build,
         cmake_cache_files(build) + ninja_dependency_files(build) + link_line_files(build)
         + program_files(PROGRAMS["VK_BUILD_PACKAGES"])
         + module_files(PYTHON_MODULES["VK_BUILD_PACKAGES"])),
        ("VK_RUN_PACKAGES", allowed_run, program_files(PROGRAMS["VK_RUN_PACKAGES"])),
    ]

    problems = {}  # package or file -> what the build needed it for
    checked = 0
    for list_name, allowed, files in groups:
        for path in sorted(set(f for f in files if not f.startswith("/") or outside_project(f, build))):
            checked += 1
            if not path.startswith("/"):
                problems.setdefault(path, "%s: %s" % (list_name, path))
                continue
            package = owner_of(path, owner)
            if package is None:
                problems.setdefault(path, "%s: %s belongs to no Debian package" % (list_name, path))
            elif package not in allowed:
                problems.setdefault(package, "%s: package %s is not installed by the list, "
                                             "but the build uses %s" % (list_name, package, path))

    if problems:
        for _, text in sorted(problems.items()):
            print("check_deps: " + text)
        print("check_deps: FAILED: scripts/deps.sh does not install everything the build uses")
        return 1
    print("check_deps: %d files checked, all from packages scripts/deps.sh brings in" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
