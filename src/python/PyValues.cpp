/*
 * Moves numbers, paths and JSON values between C++ and Python, adjusts how bound classes pickle,
 * and imports pandas on demand. PackDoubles and UnpackDoubles are a pair: the bytes carry no
 * count, so the reader derives it from the length and can compare it with the one it expects. Bad
 * input is reported by Python exceptions. The functions call the Python API, so the interpreter's
 * lock must be held.
 */
#include "python/PyValues.h"

#include <algorithm>
#include <cstring>

namespace vellmar::python {

py::array ReadOnlyView(py::handle owner, const double* data, std::vector<py::ssize_t> shape) {
    std::vector<py::ssize_t> strides(shape.size());
    py::ssize_t stride = sizeof(double);
    // Strides are in bytes, row by row with the last index fastest. They are filled from the back:
    // shape {3, 4} gives 8 for the last axis, then 8 * 4 = 32 for the first. The test `k-- > 0`
    // ends the loop without the unsigned index going below zero inside it.
    for (std::size_t k = shape.size(); k-- > 0;) {
        strides[k] = stride;
        stride *= shape[k];
    }
    // Passing `owner` as the base is what stops pybind11 from copying the data and what keeps the
    // owner alive.
    py::array view(py::dtype::of<double>(), std::move(shape), std::move(strides), data, owner);
    // An array with a base that is not itself an array starts out writeable, so the flag has to be
    // cleared explicitly.
    view.attr("setflags")(py::arg("write") = false);
    return view;
}

py::bytes PackDoubles(const std::vector<double>& values) {
    return py::bytes(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

std::vector<double> UnpackDoubles(py::handle bytes, const char* what, py::ssize_t expectedCount) {
    char* buffer = nullptr;
    py::ssize_t length = 0;
    if (!PyBytes_Check(bytes.ptr()) ||
        PyBytes_AsStringAndSize(bytes.ptr(), &buffer, &length) != 0) {
        // Drops any error the C API has set, so that the ValueError below is the one Python sees.
        PyErr_Clear();
        throw py::value_error(std::string("pickled state: ") + what + " is not bytes");
    }
    const py::ssize_t count = length / static_cast<py::ssize_t>(sizeof(double));
    // With 20 bytes the count is 2 and 4 bytes are left over, so the data is refused. With 16
    // bytes the count is 2, which passes when `expectedCount` is 2 or negative.
    if (length % static_cast<py::ssize_t>(sizeof(double)) != 0 ||
        (expectedCount >= 0 && count != expectedCount)) {
        throw py::value_error(std::string("pickled state: ") + what + " holds " +
                              std::to_string(length) + " bytes, not " +
                              std::to_string(expectedCount) + " doubles");
    }
    std::vector<double> values(static_cast<std::size_t>(count));
    if (count > 0) {
        // The bytes are copied, not read in place, because a bytes object's buffer need not be
        // aligned for doubles and belongs to that object.
        std::memcpy(values.data(), buffer, static_cast<std::size_t>(length));
    }
    return values;
}

std::string FileSystemPath(py::handle path) {
    const py::module_ os = py::module_::import("os");
    const py::object encoded = os.attr("fsencode")(path);
    // The string is filled by length, not up to a terminator, so a zero byte survives the cast and
    // the check below can find it.
    std::string bytes = encoded.cast<std::string>();
    // The operating system would stop at the first zero byte and use another file.
    if (bytes.find('\0') != std::string::npos) {
        throw py::value_error("embedded null byte in the path");
    }
    return bytes;
}

py::object ToPython(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null:
            return py::none();
        case JsonValue::Kind::Bool:
            return py::bool_(value.AsBool());
        case JsonValue::Kind::Integer:
            return py::int_(value.AsInteger());
        case JsonValue::Kind::Number:
            return py::float_(value.AsNumber());
        case JsonValue::Kind::String:
            return py::str(value.AsString());
        case JsonValue::Kind::Array: {
            py::list list;
            for (const JsonValue& element : value.Elements()) {
                list.append(ToPython(element));
            }
            return list;
        }
        case JsonValue::Kind::Object: {
            py::dict dict;
            // Keys() and Elements() run in parallel: element k belongs to key k. If a key occurs
            // twice, the later element replaces the earlier one in the dict.
            for (std::size_t k = 0; k < value.Keys().size(); ++k) {
                dict[py::str(value.Keys()[k])] = ToPython(value.Elements()[k]);
            }
            return dict;
        }
    }
    return py::none();
}

void PickleWithEveryProtocol(py::module_& module) {
    // The loop sets attributes on the classes, not on the module, so the dictionary being walked
    // does not change during the walk.
    for (const auto& [name, value] : py::reinterpret_borrow<py::dict>(module.attr("__dict__"))) {
        // The classes bound with pybind11; the exception types are Python's own.
        if (!PyType_Check(value.ptr()) ||
            py::detail::get_type_info(reinterpret_cast<PyTypeObject*>(value.ptr())) == nullptr) {
            continue;
        }
        py::setattr(value, "__reduce_ex__",
                    py::cpp_function(
                        [](py::handle self, int protocol) -> py::object {
                            // The call goes to `object`'s own `__reduce_ex__`, since looking the
                            // method up on `self` would find this override again and recurse.
                            // Protocols 0 and 1 are raised to 2, and higher ones pass through
                            // unchanged.
                            const py::object object =
                                py::module_::import("builtins").attr("object");
                            return object.attr("__reduce_ex__")(self, std::max(protocol, 2));
                        },
                        py::is_method(value), py::arg("protocol")));
    }
}

py::module_ Pandas(const char* method) {
    try {
        return py::module_::import("pandas");
    } catch (const py::error_already_set& e) {
        // ModuleNotFoundError is a subclass of ImportError and so matches too. Other exceptions
        // from the import pass through unchanged.
        if (!e.matches(PyExc_ImportError)) {
            throw;
        }
        throw py::import_error(std::string(method) +
                               " needs pandas, which is not installed: on Debian, install the "
                               "package python3-pandas");
    }
}

}  // namespace vellmar::python
