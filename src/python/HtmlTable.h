#pragma once
// The small HTML tables that results show in a Jupyter notebook (_repr_html_): a caption, a
// head row and body rows, every text escaped.

#include <string>
#include <string_view>
#include <vector>

namespace vellmar::python {

//! `text` with &, <, > and " written as HTML entities.
std::string HtmlEscaped(std::string_view text);

class HtmlTable {
  public:
    explicit HtmlTable(std::string_view caption) : caption_(caption) {}

    void Head(const std::vector<std::string>& cells) { head_ = cells; }
    void Row(const std::vector<std::string>& cells) { rows_.push_back(cells); }
    //! A line below the table, such as how many solves the answer took.
    void Footer(std::string_view text) { footer_ = text; }

    //! The table's HTML: one <table> with its caption, the head in <th> cells, the numbers
    //! right-aligned.
    std::string Html() const;

  private:
    std::string caption_;
    std::vector<std::string> head_;
    std::vector<std::vector<std::string>> rows_;
    std::string footer_;
};

}  // namespace vellmar::python
