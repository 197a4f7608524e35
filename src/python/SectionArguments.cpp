/*
 * Converts a flow path between Python and C++ in both directions. On the way in, each dict is
 * reduced to key and value entries marked as text, number or other, and the case file's reader
 * interprets them; its complaints come back through a callback that turns them into Python
 * exceptions. On the way out, each section becomes a dict holding just the keys that apply to its
 * shape and wall.
 */
#include "python/SectionArguments.h"

#include <string>
#include <vector>

#include "case/SectionReader.h"

namespace vellmar::python {

namespace {

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// Sorts a value by its Python type without judging it: a value of the kind Other is passed on for
// the reader to refuse, since the reader knows which key wants what. The order of the tests
// matters, because Python's bool is a subclass of int and would pass the number test.
SectionKeyValue EntryOf(const std::string& key, py::handle value) {
    SectionKeyValue entry;
    entry.key = key;
    if (PyUnicode_Check(value.ptr())) {
        entry.kind = SectionKeyValue::Kind::Text;
        entry.text = value.cast<std::string>();
    } else if (PyBool_Check(value.ptr())) {
        entry.kind = SectionKeyValue::Kind::Other;  // True is no length
    } else if (PyIndex_Check(value.ptr()) ||
               (PyNumber_Check(value.ptr()) && py::hasattr(value, "__float__"))) {
        // int, float and numpy's numbers alike, as the float they convert to.
        entry.kind = SectionKeyValue::Kind::Number;
        // Python's own conversion does the work, so its errors pass through, such as the
        // OverflowError for an int too large for a double.
        entry.number = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    } else {
        entry.kind = SectionKeyValue::Kind::Other;
    }
    return entry;
}

}  // namespace

FlowPath SectionsOf(py::handle sections) {
    // Only a list or a tuple will do: a dict or a text can be iterated too, but would yield keys
    // or characters in place of sections.
    if (!PyList_Check(sections.ptr()) && !PyTuple_Check(sections.ptr())) {
        throw py::type_error("sections must be a list of dicts, one per section, not " +
                             TypeName(sections));
    }
    const py::sequence list = py::reinterpret_borrow<py::sequence>(sections);
    if (list.size() == 0) {
        throw py::value_error(
            "sections: needs at least one section; leave sections out for one tube");
    }
    FlowPath path;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const py::object item = list[k];
        const std::string name = "sections[" + std::to_string(k) + "]";
        if (!PyDict_Check(item.ptr())) {
            throw py::type_error(name + " must be a dict of a section's keys, not " +
                                 TypeName(item));
        }
        std::vector<SectionKeyValue> entries;
        for (const auto& [key, value] : py::reinterpret_borrow<py::dict>(item)) {
            if (!PyUnicode_Check(key.ptr())) {
                throw py::type_error(name + ": the keys must be str, not " + TypeName(key));
            }
            entries.push_back(EntryOf(key.cast<std::string>(), value));
        }
        // The reader's message after the key; a value of the wrong type is a TypeError,
        // whose message also says what the value was.
        path.push_back(
            ReadPathSection(entries, name + ".", 0,
                            [&](int, const std::string& key, const std::string& what, bool type) {
                                // Both branches throw, so the reader does not get control back
                                // after reporting a fault.
                                if (type) {
                                    std::string given;
                                    const py::dict dict = py::reinterpret_borrow<py::dict>(item);
                                    // The reader reports the key with the prefix it was given. For
                                    // "sections[1].diameter" the name has 11 characters, and
                                    // dropping 12 with the dot leaves "diameter".
                                    const std::string bare = key.substr(name.size() + 1);
                                    // A key that is missing from the dict has no value to
                                    // describe, and the message then ends without the type.
                                    if (dict.contains(bare)) {
                                        given = ", not " + TypeName(dict[py::str(bare)]);
                                    }
                                    throw py::type_error(key + ": " + what + given);
                                }
                                throw py::value_error(key + ": " + what);
                            }));
    }
    return path;
}

py::list SectionsList(const FlowPath& path) {
    py::list list;
    for (const PathSection& s : path) {
        py::dict d;
        d["length"] = s.length;
        // A straight section is written with the single key `diameter`, for which either end would
        // serve; a tapered one needs both ends.
        if (s.Tapered()) {
            d["diameter_in"] = s.diameterIn;
            d["diameter_out"] = s.diameterOut;
        } else {
            d["diameter"] = s.diameterIn;
        }
        d["wall"] = std::string(WallKindName(s.wall.kind));
        // Only the values that belong to the wall's kind are written; an adiabatic wall has none
        // beyond its name.
        switch (s.wall.kind) {
            case WallKind::Temperature:
                d["wall_temperature"] = s.wall.temperature;
                break;
            case WallKind::Adiabatic:
                break;
            case WallKind::HeatFlux:
                d["heat_flux"] = s.wall.heatFlux;
                break;
            case WallKind::HeatTransfer:
                d["heat_transfer_coefficient"] = s.wall.transferCoefficient;
                d["ambient_temperature"] = s.wall.ambientTemperature;
                break;
        }
        // No entry loss is the same as a loss of zero, so the key is left out then.
        if (s.entryLoss != 0.0) {
            d["entry_loss"] = s.entryLoss;
        }
        list.append(d);
    }
    return list;
}

}  // namespace vellmar::python
