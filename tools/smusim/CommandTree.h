#pragma once
// The command set as data: each entry is a header pattern spelled as the
// manuals print it, with a handler for the command form and one for the
// query form. Patterns use the manuals' notation: ':' between nodes, '[...]'
// around an optional node, '#' after a keyword that takes the optional
// numeric suffix 1 (SOURce[1]), '|' between keywords that name the same
// node (TRACe|DATA). "[:SOURce#]:CURRent[:LEVel][:IMMediate][:AMPLitude]".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ScpiSyntax.h"

namespace galvo::smusim {

// One command as the handler sees it.
struct TCall {
  std::vector<std::string> params;
  bool query = false;
  std::string reply;  // a query's answer
  int error = 0;      // the first error the handler met
  bool park = false;  // the handler cannot run yet (the instrument is busy): run it again later
  void Fail(int code) {
    if (error == 0) error = code;
  }
  void Reply(std::string text) { reply = std::move(text); }
};

using THandler = std::function<void(TCall&)>;

class CommandTree {
 public:
  // `set` or `query` may be empty: that form is undefined.
  void Add(std::string_view pattern, THandler set, THandler query);

  struct TLookup {
    const THandler* handler = nullptr;
    int error = 0;  // -113 or -114 when there is no handler
  };
  TLookup Find(const std::vector<TMnemonic>& header, bool query) const;

 private:
  struct TNode {
    std::vector<std::string> keywords;
    bool optional = false;
    bool suffix = false;
  };
  struct TEntry {
    std::vector<TNode> nodes;
    THandler set;
    THandler query;
  };
  static std::vector<TNode> Compile(std::string_view pattern);
  static bool Match(const std::vector<TNode>& nodes, std::size_t ni, const std::vector<TMnemonic>& header,
                    std::size_t hi, bool& badSuffix);

  std::vector<TEntry> entries_;
};

}  // namespace galvo::smusim
