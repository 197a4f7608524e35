/*
 * Renders stored strings as an HTML fragment: a table with caption, optional head and body rows,
 * then an optional footer paragraph. Html() passes each stored text through HtmlEscaped(), so a
 * cell holding markup characters shows them literally.
 */
#include "python/HtmlTable.h"

namespace vellmar::python {

// Works in one pass, so the ampersands it inserts are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". Input that is already escaped gets escaped twice. Single quotes stay unchanged,
// so the result fits element text and double-quoted attributes, not single-quoted ones.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string HtmlTable::Html() const {
    std::string html = "<table class=\"vellmar\">\n<caption style=\"text-align:left\">" +
                       HtmlEscaped(caption_) + "</caption>\n";
    if (!head_.empty()) {
        html += "<thead><tr>";
        for (const std::string& cell : head_) {
            html += "<th>" + HtmlEscaped(cell) + "</th>";
        }
        html += "</tr></thead>\n";
    }
    html += "<tbody>\n";
    // Rows are written at their own length, without padding or a check against the head.
    for (const std::vector<std::string>& row : rows_) {
        html += "<tr>";
        for (std::size_t k = 0; k < row.size(); ++k) {
            // The first cell names the row; the others hold numbers.
            html += k == 0 ? "<td style=\"text-align:left\">" : "<td style=\"text-align:right\">";
            html += HtmlEscaped(row[k]) + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody>\n</table>\n";
    // The footer goes after the closing table tag, as a paragraph of its own.
    if (!footer_.empty()) {
        html += "<p>" + HtmlEscaped(footer_) + "</p>\n";
    }
    return html;
}

}  // namespace vellmar::python
