"""A PEP 517 build backend for the Python module `vellmar`, from the standard library alone.

`python3 -m pip install --no-build-isolation .` calls it: it configures the project's own
CMake build with the Python that runs it (the module is built for that interpreter, against
Debian's pybind11), builds the module's target only, and packs the module and its type
stubs into a wheel with zipfile. Nothing is fetched: the build needs only what the project's
CMake build needs.

Config settings (pip's --config-settings KEY=VALUE):
    build-dir   the CMake build directory, kept for the next build (default: a temporary
                directory, removed afterwards)
    jobs        parallel build jobs (default: CMAKE_BUILD_PARALLEL_LEVEL, else 4 at most)
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAME = "vellmar"
SUMMARY = "Non-isothermal flow of a Sutterby fluid in a heated tube"


def _version():
    """The project's version, as CMakeLists.txt states it."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as stream:
        match = re.search(r"project\(\s*Vellmar\s+VERSION\s+([0-9][0-9.]*)", stream.read())
    if not match:
        raise RuntimeError("CMakeLists.txt states no project version")
    return match.group(1)


def _tag():
    """The wheel's tag: this interpreter, its ABI and its platform (cp311-cp311-linux_x86_64)."""
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    abi = interpreter + sys.abiflags
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{abi}-{platform}"


def _metadata(version):
    return (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {version}\n"
        f"Summary: {SUMMARY}\n"
        "License: see LICENSE\n"
        "Requires-Python: >=3.11\n"
    )


def _wheel_text(tag):
    return (
        "Wheel-Version: 1.0\n"
        "Generator: vellmar tools/build_backend.py\n"
        "Root-Is-Purelib: false\n"
        f"Tag: {tag}\n"
    )


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


def _run(command):
    print("+", " ".join(command), flush=True)
    subprocess.run(command, check=True)


def _build_module(build_dir, jobs):
    """Configures and builds the module's target; returns the paths of the module and stubs."""
    _run([
        "cmake", "-S", ROOT, "-B", build_dir,
        "-DCMAKE_BUILD_TYPE=Release",
        "-DVELLMAR_BUILD_PYTHON=ON",
        "-DVELLMAR_BUILD_GUI=OFF",
        "-DVELLMAR_BUILD_TESTS=OFF",
        "-DVELLMAR_BUILD_BENCH=OFF",
        f"-DPython3_EXECUTABLE={sys.executable}",
    ])
    _run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "vellmar_python"])
    python_dir = os.path.join(build_dir, "python")
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    module = os.path.join(python_dir, NAME + suffix)
    stubs = os.path.join(python_dir, NAME + ".pyi")
    for path in (module, stubs):
        if not os.path.isfile(path):
            raise RuntimeError(f"the build made no {path}")
    return module, stubs


def _jobs(config_settings):
    text = (config_settings or {}).get("jobs") or os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL")
    if text:
        return max(1, int(text))
    return max(1, min(4, os.cpu_count() or 1))


def _dist_info_files(version, tag):
    dist_info = f"{NAME}-{version}.dist-info"
    with open(os.path.join(ROOT, "LICENSE"), "rb") as stream:
        license_bytes = stream.read()
    return dist_info, {
        f"{dist_info}/METADATA": _metadata(version).encode(),
        f"{dist_info}/WHEEL": _wheel_text(tag).encode(),
        f"{dist_info}/LICENSE": license_bytes,
    }


def get_requires_for_build_wheel(config_settings=None):
    # CMake, a compiler, pybind11 and the core's libraries come from the system.
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    version = _version()
    dist_info, files = _dist_info_files(version, _tag())
    for name, data in files.items():
        path = os.path.join(metadata_directory, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stream:
            stream.write(data)
    return dist_info


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    tag = _tag()
    chosen = (config_settings or {}).get("build-dir")
    build_dir = os.path.abspath(chosen) if chosen else tempfile.mkdtemp(prefix="vellmar-wheel-")
    try:
        module, stubs = _build_module(build_dir, _jobs(config_settings))
        dist_info, files = _dist_info_files(version, tag)
        contents = {}
        for path in (module, stubs):
            with open(path, "rb") as stream:
                contents[os.path.basename(path)] = stream.read()
        contents.update(files)
        wheel_name = f"{NAME}-{version}-{tag}.whl"
        record_name = f"{dist_info}/RECORD"
        record = "".join(_record_line(name, data) for name, data in contents.items())
        record += f"{record_name},,\n"
        os.makedirs(wheel_directory, exist_ok=True)
        target = os.path.join(wheel_directory, wheel_name)
        with zipfile.ZipFile(target, "w", compression=zipfile.ZIP_DEFLATED) as wheel:
            for name, data in contents.items():
                info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
                # The module is executable, as a shared library is; the rest is plain.
                info.external_attr = (0o755 if name.endswith(".so") else 0o644) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                wheel.writestr(info, data)
            wheel.writestr(zipfile.ZipInfo(record_name, date_time=(1980, 1, 1, 0, 0, 0)), record)
        return wheel_name
    finally:
        if not chosen:
            shutil.rmtree(build_dir, ignore_errors=True)
