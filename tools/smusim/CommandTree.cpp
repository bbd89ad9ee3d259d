#include "CommandTree.h"

#include <stdexcept>

#include "ScpiParam.h"

namespace galvo::smusim {

std::vector<CommandTree::TNode> CommandTree::Compile(std::string_view pattern) {
  std::vector<TNode> nodes;
  std::size_t i = 0;
  while (i < pattern.size()) {
    TNode node;
    if (pattern[i] == '[') {
      node.optional = true;
      ++i;
    }
    if (i < pattern.size() && pattern[i] == ':') ++i;
    std::string keyword;
    while (i < pattern.size() && pattern[i] != ':' && pattern[i] != '[' && pattern[i] != ']') {
      const char c = pattern[i++];
      if (c == '#') {
        node.suffix = true;
      } else if (c == '|') {
        node.keywords.push_back(keyword);
        keyword.clear();
      } else {
        keyword.push_back(c);
      }
    }
    node.keywords.push_back(keyword);
    if (node.optional) {
      if (i >= pattern.size() || pattern[i] != ']') throw std::logic_error("unbalanced pattern");
      ++i;
    }
    for (const std::string& k : node.keywords) {
      if (k.empty()) throw std::logic_error("empty keyword in a pattern");
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

void CommandTree::Add(std::string_view pattern, THandler set, THandler query) {
  entries_.push_back(TEntry{Compile(pattern), std::move(set), std::move(query)});
}

bool CommandTree::Match(const std::vector<TNode>& nodes, std::size_t ni, const std::vector<TMnemonic>& header,
                        std::size_t hi, bool& badSuffix) {
  if (ni == nodes.size()) return hi == header.size();
  const TNode& node = nodes[ni];
  if (hi < header.size()) {
    bool named = false;
    for (const std::string& k : node.keywords) named = named || KeywordMatches(header[hi].word, k);
    if (named) {
      const int suffix = header[hi].suffix;
      const bool suffixOk = suffix == 0 || (node.suffix && suffix == 1);
      if (Match(nodes, ni + 1, header, hi + 1, badSuffix)) {
        if (suffixOk) return true;
        badSuffix = true;
      }
    }
  }
  return node.optional && Match(nodes, ni + 1, header, hi, badSuffix);
}

CommandTree::TLookup CommandTree::Find(const std::vector<TMnemonic>& header, bool query) const {
  bool badSuffix = false;
  for (const TEntry& entry : entries_) {
    bool entrySuffix = false;
    if (!Match(entry.nodes, 0, header, 0, entrySuffix)) {
      badSuffix = badSuffix || entrySuffix;
      continue;
    }
    const THandler& handler = query ? entry.query : entry.set;
    if (handler) return TLookup{&handler, 0};
  }
  return TLookup{nullptr, badSuffix ? -114 : -113};
}

}  // namespace galvo::smusim
