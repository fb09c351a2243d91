// The parsed form of a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Value.h"

namespace qxscript {

enum class EK : uint8_t {
  Const,   // value
  Name,    // name
  Call,    // name(args): a call or an array element
  Index,   // a(args): an element of the array an expression gives
  Member,  // a.name(args); a null: the object of the enclosing With
  Unary,   // op 0: minus, 1: Not; operand a
  Binary,  // op: BinOp; operands a, b
  Paren,   // (a)
  New,     // New name
  Is,      // a Is b
};

// The parser's mark for Is among the binary operators (it makes an EK::Is).
constexpr uint8_t kOpIs = B_COUNT;

struct Expr {
  EK kind = EK::Const;
  uint8_t op = 0;
  bool literal = false;  // a number or string written in the source
  int line = 0;
  int col = 0;
  std::string_view name;
  Value value;
  Expr* a = nullptr;
  Expr* b = nullptr;
  std::vector<Expr*> args;
};

enum class SK : uint8_t {
  Assign,          // target = e1
  Call,            // target (Name) with args
  Dim,             // dims
  ReDim,           // dims, preserve
  Const,           // dims (bounds[0]: the value)
  Erase,           // dims (names)
  If,              // e1, body, elseBody
  For,             // target (Name) = e1 To e2 Step e3, body
  ForEach,         // target (Name) In e1, body
  Do,              // sub: pre kind, sub2: post kind (0 none, 1 While, 2 Until); e1 pre cond, e2 post cond
  Select,          // e1, cases
  Exit,            // sub: ExitKind
  Set,             // Set target = e1
  OptionExplicit,
  OnError,         // sub: 1 Resume Next, 0 GoTo 0
  Member,          // a statement on an object (target is the Member expression): = e1, or a call with args
  With,            // With e1, body
  Class,           // Class target (Name): body holds its variables (Dim, sub 1: Private); routines
};

enum ExitKind : uint8_t { EXIT_FUNCTION, EXIT_SUB, EXIT_FOR, EXIT_DO, EXIT_PROPERTY };

enum PropKind : uint8_t { PROP_NONE, PROP_GET, PROP_LET, PROP_SET };

struct DimItem {
  std::string_view name;
  int line = 0;
  int col = 0;
  bool isArray = false;
  std::vector<Expr*> bounds;
};

struct Stmt;

struct CaseClause {
  bool isElse = false;
  int line = 0;
  int col = 0;
  std::vector<Expr*> items;  // the values
  std::vector<Stmt*> body;
};

struct Param {
  std::string_view name;
  bool byVal = false;
  int line = 0;
  int col = 0;
};

struct FuncDecl {
  std::string_view name;
  bool isSub = false;
  uint8_t prop = PROP_NONE;  // a class's Property Get, Let or Set
  bool isPrivate = false;    // in a class
  bool isDefault = false;    // in a class: Public Default
  FuncDecl* next = nullptr;  // in a class: its next routine
  int line = 0;
  int col = 0;
  std::vector<Param> params;
  std::vector<Stmt*> body;
};

struct Stmt {
  SK kind = SK::Assign;
  uint8_t sub = 0;
  uint8_t sub2 = 0;
  bool preserve = false;
  int line = 0;
  int col = 0;
  Expr* target = nullptr;
  Expr* e1 = nullptr;
  Expr* e2 = nullptr;
  Expr* e3 = nullptr;
  std::vector<Expr*> args;
  std::vector<Stmt*> body;
  std::vector<Stmt*> elseBody;
  std::vector<DimItem> dims;
  std::vector<CaseClause> cases;
  FuncDecl* routines = nullptr;  // Class: its first routine (FuncDecl::next)
};

// Nodes in chunks of many: few allocations, and freeing never recurses.
template <typename T>
class NodePool {
 public:
  T& emplace_back() {
    if (chunks_.empty() || used_ == kChunk) {
      if (!chunks_.empty()) ++chunk_;
      if (chunk_ == chunks_.size()) chunks_.emplace_back(new T[kChunk]);
      used_ = 0;
    }
    T& node = chunks_[chunk_][used_++];
    if (chunk_ < dirty_) node = T();  // the chunk held nodes before the last Reset
    return node;
  }
  // Makes every node available again.
  void Reset() {
    dirty_ = chunks_.size();
    chunk_ = 0;
    used_ = 0;
  }

 private:
  static constexpr size_t kChunk = 256;
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t chunk_ = 0;
  size_t used_ = 0;
  size_t dirty_ = 0;
};

struct Program {
  NodePool<Expr> exprs;
  NodePool<Stmt> stmts;
  NodePool<FuncDecl> funcs;
  bool optionExplicit = false;
  void Reset() {
    exprs.Reset();
    stmts.Reset();
    funcs.Reset();
  }
};

// Parses a whole script and hands each top-level statement (stmt) or routine (func) to onItem, in order;
// the nodes are reused after onItem returns. Throws ScriptError with the position of the first error.
void ParseProgram(std::string_view source, Program& out,
                  const std::function<void(Stmt* stmt, FuncDecl* func)>& onItem);
// Parses a call text as one expression (Execute's general form).
Expr* ParseExpressionText(std::string_view text, Program& out);

}  // namespace qxscript
