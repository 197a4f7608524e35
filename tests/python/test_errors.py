"""The module's exceptions and their messages."""

import errno
import os
import resource
import signal
import stat

import pytest

import vellmar

# Each of the thirteen checks, in the window's order, and the conversion failure: the
# window's messages, typos included.
CHECKS = [
    ({"tube_diameter": -5}, "Value of Tube Diameter is not correct"),
    ({"tube_length": 0}, "Value of Tube Length is not correct"),
    ({"flow_rate": 0.0}, "Value of Flow Rate is not correct"),
    ({"layers": 1}, "Value of No. of Layers is not correct"),
    # Lower bounds come before upper bounds.
    ({"layers": 101, "length_divisions": 1}, "Value of No. of Height Division is not correct"),
    ({"density": 0}, "Value of Density is not correct"),
    ({"specific_heat": -0.48}, "Value of Specific Heat is not correct"),
    ({"thermal_conductivity": 0}, "Value of Thermal Conductivity is not correct"),
    ({"wall_temperature": 0}, "Value of Wall Temp. is not correct"),
    ({"initial_temperature": -1.0}, "Value of Initial Temp is not correct"),
    ({"layers": 101}, "Number of Layers is to large"),
    ({"length_divisions": 1001}, "Number of Length Division is too large"),
    ({"flow_rate": ""}, "Input value is not correct!"),
    ({"layers": "20 "}, "Input value is not correct!"),
    ({"tube_length": float("inf")}, "Input value is not correct!"),
]


@pytest.mark.parametrize("inputs, message", CHECKS, ids=[m for _, m in CHECKS])
def test_a_refused_input_raises_value_error_with_the_windows_message(inputs, message):
    with pytest.raises(ValueError) as raised:
        vellmar.run(**inputs)
    assert str(raised.value) == message


@pytest.mark.parametrize("inputs", [
    {"layers": 2, "length_divisions": 1000},
    {"layers": 100, "length_divisions": 2},
    # The material fields' physical ranges, at their closed ends: a Newtonian fluid without
    # a temperature shift, and an exp(BB) just above the smallest normal double.
    {"sutterby_a": 0, "shift_aa": 0, "shift_bb": -708.39, "layers": 2, "length_divisions": 2},
    {"sutterby_a": 0.999999, "eta0": 1e-300, "layers": 2, "length_divisions": 2},
])
def test_the_limits_and_unchecked_fields_pass(inputs):
    assert vellmar.run(**inputs).temperature.shape == (
        inputs["length_divisions"] + 1, inputs["layers"] + 1)


@pytest.mark.parametrize("value, type_name", [(None, "NoneType"), ([0.4], "list"),
                                              (True, "bool"), (b"0.4", "bytes")])
def test_a_value_that_is_no_number_raises_type_error_naming_the_keyword(value, type_name):
    with pytest.raises(TypeError, match=f"^tube_diameter must be a number or a text, not "
                                        f"{type_name}$"):
        vellmar.run(tube_diameter=value)


def test_unknown_and_positional_arguments_raise_type_error():
    with pytest.raises(TypeError):
        vellmar.run(tube_diameters=0.4)
    with pytest.raises(TypeError):
        vellmar.run(0.4)


def test_the_defaults_of_material_accurate_and_tolerance_run_the_standard_solution():
    assert vellmar.run(material=None, accurate=False, tolerance=1e-5,
                       layers=2, length_divisions=2).solution == "standard"


def test_write_raises_os_error_with_the_path(tmp_path):
    result = vellmar.run(layers=2, length_divisions=2)
    missing = tmp_path / "no such directory" / "result.txt"
    with pytest.raises(FileNotFoundError) as raised:
        result.write(missing)
    assert raised.value.filename == missing and raised.value.errno == errno.ENOENT
    # The system's reason, as Python's own open() gives it, not the window's message.
    assert raised.value.strerror == os.strerror(errno.ENOENT)

    with pytest.raises(IsADirectoryError) as raised:
        result.write(str(tmp_path))
    assert raised.value.filename == str(tmp_path)

    with pytest.raises(ValueError, match="null byte"):
        result.write(str(tmp_path / "a\0b"))
    assert os.listdir(tmp_path) == []


def test_write_refuses_what_is_no_regular_file_without_waiting(tmp_path):
    result = vellmar.run(layers=2, length_divisions=2)
    fifo = tmp_path / "pipe"
    os.mkfifo(fifo)
    # Opening a FIFO for writing would wait for a reader; /dev/full is a device.
    for path in (str(fifo), "/dev/full"):
        with pytest.raises(OSError) as raised:
            result.write(path)
        assert raised.value.filename == path
        assert f"{path}: is not a regular file" in str(raised.value)
    assert stat.S_ISFIFO(os.lstat(fifo).st_mode)
    assert os.listdir(tmp_path) == ["pipe"]


def test_write_that_the_disk_refuses_leaves_the_earlier_file_as_it_was(tmp_path):
    # A file size limit refuses the bytes as a full disk does (EFBIG for ENOSPC).
    path = tmp_path / "result.txt"
    vellmar.run(layers=2, length_divisions=2).write(path)
    earlier = path.read_bytes()
    larger = vellmar.run()  # 5763 bytes
    limits = resource.getrlimit(resource.RLIMIT_FSIZE)
    handler = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (4096, limits[1]))
    try:
        with pytest.raises(OSError) as raised:
            larger.write(path)
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, limits)
        signal.signal(signal.SIGXFSZ, handler)
    assert raised.value.errno == errno.EFBIG
    assert raised.value.filename == path
    assert path.read_bytes() == earlier
    assert os.listdir(tmp_path) == ["result.txt"]
    larger.write(path)
    assert len(path.read_bytes()) == 5763


def test_read_result_names_the_line_at_fault(tmp_path):
    path = tmp_path / "result.txt"
    vellmar.run(layers=2, length_divisions=2).write(path)
    lines = path.read_bytes().split(b"\r\n")
    lines[20] = lines[20][:30]  # line 21, station 2 of 3, loses its last numbers
    path.write_bytes(b"\r\n".join(lines))
    with pytest.raises(vellmar.ResultFileError) as raised:
        vellmar.read_result(path)
    assert isinstance(raised.value, ValueError)
    assert raised.value.line == 21
    assert str(raised.value).startswith(f"{path} line 21: ")
    assert "station 2 of 3" in str(raised.value)


def test_read_result_of_a_missing_file_or_a_directory_raises_os_error(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        vellmar.read_result(tmp_path / "missing.txt")
    assert raised.value.filename == tmp_path / "missing.txt"
    with pytest.raises(IsADirectoryError):
        vellmar.read_result(tmp_path)


def test_read_result_of_a_pipe_or_a_device_is_refused_at_once(tmp_path):
    fifo = tmp_path / "fifo.txt"
    os.mkfifo(fifo)
    for path in (fifo, "/dev/zero"):
        with pytest.raises(vellmar.ResultFileError) as raised:
            vellmar.read_result(path)
        assert str(raised.value) == (
            f"{path}: is not a regular file (a pipe, a device or a socket cannot be read here)"
        )


def test_an_empty_file_is_no_result_file(tmp_path):
    path = tmp_path / "empty.txt"
    path.write_bytes(b"")
    with pytest.raises(vellmar.ResultFileError) as raised:
        vellmar.read_result(str(path))
    assert str(path) in str(raised.value)
