/*
 * Recursive-descent parser that builds Expr, Stmt and FuncDecl nodes into the Program it is given,
 * reading one token ahead in tok_ from a Lexer. PeekKw and PeekName save and restore the lexer to
 * see one token further without moving. ParseTop hands each top-level statement, class or routine
 * to the callback as soon as it is parsed, then calls Reset on the Program before the next item.
 * Expressions use precedence climbing under a depth limit, and statements nest through ParseBlock
 * under a block limit. Routines written inside a top-level statement's blocks are collected and
 * handed on after that statement.
 */
#include <string>

#include "platform/qxscript/detail/Ast.h"
#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Lexer.h"
#include "platform/win/codepage.h"

namespace qxscript {

namespace {

// Nesting limits: parentheses and operators, and blocks of statements.
constexpr int kMaxExprDepth = 200;
// Counts nested ParseBlock and ParseLineStatements calls; one more than 100 fails with
// kBlocksTooDeep.
constexpr int kMaxBlockDepth = 100;

// The constructor reads the first token, so every method starts with tok_ filled and lex_
// positioned just after it.
class Parser {
 public:
  Parser(std::string_view source, Program& prog) : lex_(source), prog_(prog) { Advance(); }

  // Option Explicit sets a flag and yields no item. A block-end keyword here (Else, Next, End,
  // ...) has no block to close and is a syntax error.
  void ParseTop(const std::function<void(Stmt*, FuncDecl*)>& onItem) {
    for (;;) {
      SkipSeparators();
      if (tok_.kind == TK_EOF) break;
      if (AtRoutine()) {
        FuncDecl* f = ParseFunction();
        onItem(nullptr, f);
        // Called after each item has gone to onItem, so the callback must take what it needs from
        // the item before it returns.
        prog_.Reset();
        continue;
      }
      if (IsKw(KW_CLASS)) {
        Stmt* st = ParseClass();
        EndOfStatement();
        onItem(st, nullptr);
        prog_.Reset();
        continue;
      }
      if (IsKw(KW_OPTION)) {
        Advance();
        // "Explicit" is a name token, compared without regard to case.
        if (tok_.kind != TK_NAME || !Is(tok_.text, "explicit")) Expected("Explicit");
        Advance();
        prog_.optionExplicit = true;
        EndOfStatement();
        continue;
      }
      if (IsBlockEnd()) FailHere(msg::kSyntax);
      Stmt* st = ParseStatement();
      EndOfStatement();
      if (st) onItem(st, nullptr);
      // The statement comes first, then the routines written inside it, in the order they were
      // parsed.
      for (FuncDecl* f : nestedFuncs_) onItem(nullptr, f);
      nestedFuncs_.clear();
      prog_.Reset();
    }
  }

  // The whole text must be one expression: anything after it, a line end included, is a syntax
  // error.
  Expr* ParseWholeExpression() {
    Expr* e = ParseExpr();
    if (tok_.kind != TK_EOF) FailHere(msg::kSyntax);
    return e;
  }

 private:
  // ---- tokens ----
  void Advance() { tok_ = lex_.Next(); }
  bool IsKw(Keyword kw) const { return tok_.kind == TK_KEYWORD && tok_.sub == kw; }
  bool IsOp(OpTok op) const { return tok_.kind == TK_OP && tok_.sub == op; }
  // lower must already be lower case; text is compared without regard to case in the code page.
  static bool Is(std::string_view text, const char* lower) {
    return winplat::EqualsNoCaseCp1252(text, lower);
  }
  bool IsName(const char* lower) const { return tok_.kind == TK_NAME && Is(tok_.text, lower); }
  // A name: Property is a keyword only where a class member begins.
  bool AtName() const { return tok_.kind == TK_NAME || IsKw(KW_PROPERTY); }
  // Peeks so that a bare End at a one-line If's end is told apart from End If.
  bool AtEndIf() { return IsKw(KW_END) && PeekKw(KW_IF); }
  // lex_ stands after tok_, so its next token is the one after tok_; restoring leaves both
  // unchanged.
  bool PeekKw(Keyword kw) {
    const Lexer::State s = lex_.Save();
    const Token next = lex_.Next();
    lex_.Restore(s);
    return next.kind == TK_KEYWORD && next.sub == kw;
  }
  bool PeekName(const char* lower) {
    const Lexer::State s = lex_.Save();
    const Token next = lex_.Next();
    lex_.Restore(s);
    return next.kind == TK_NAME && Is(next.text, lower);
  }
  // Errors point at the current token's line and column.
  [[noreturn]] void FailHere(std::string_view message) const {
    throw ScriptError{std::string(message), tok_.line, tok_.col};
  }
  [[noreturn]] void Expected(std::string_view what) const {
    std::string m = msg::kExpected;
    m += what;
    FailHere(m);
  }
  [[noreturn]] void ExpectedQuoted(std::string_view what) const {
    std::string m = "'";
    m += what;
    m += "'";
    Expected(m);
  }
  void ExpectOp(OpTok op, const char* text) {
    if (!IsOp(op)) ExpectedQuoted(text);
    Advance();
  }
  void ExpectKw(Keyword kw) {
    if (!IsKw(kw)) ExpectedQuoted(KeywordText(kw));
    Advance();
  }
  // Property is accepted as a name here through AtName.
  std::string_view ExpectName() {
    if (!AtName()) Expected("Bezeichner");
    const std::string_view n = tok_.text;
    Advance();
    return n;
  }
  bool AtEndOfStatement() const { return tok_.kind == TK_EOS || tok_.kind == TK_EOF; }
  // Only checks; the TK_EOS stays and is consumed by a later SkipSeparators or Advance.
  void EndOfStatement() {
    if (!AtEndOfStatement()) Expected("Anweisungsende");
  }
  void SkipSeparators() {
    while (tok_.kind == TK_EOS) Advance();
  }
  // ParseBlock stops before these without consuming them, and the enclosing construct then checks
  // which one it needs.
  bool IsBlockEnd() const {
    if (tok_.kind != TK_KEYWORD) return false;
    switch (tok_.sub) {
      case KW_ELSE:
      case KW_ELSEIF:
      case KW_END:
      case KW_NEXT:
      case KW_LOOP:
      case KW_WEND:
      case KW_CASE: return true;
      default: return false;
    }
  }

  // ---- nodes ----
  Expr* NewExpr(EK kind, const Token& at) {
    // The node takes its position from the token, so run-time errors can point at the source.
    Expr& e = prog_.exprs.emplace_back();
    e.kind = kind;
    e.line = at.line;
    e.col = at.col;
    return &e;
  }
  Stmt* NewStmt(SK kind, const Token& at) {
    Stmt& s = prog_.stmts.emplace_back();
    s.kind = kind;
    s.line = at.line;
    s.col = at.col;
    return &s;
  }

  // ---- expressions ----
  struct DepthGuard {
    // Counts ParseBinary levels and sign prefixes; the destructor undoes the count whether the
    // parse returns or throws.
    explicit DepthGuard(Parser& p) : p_(p) {
      if (++p_.exprDepth_ > kMaxExprDepth) p_.FailHere(msg::kTooDeep);
    }
    ~DepthGuard() { --p_.exprDepth_; }
    Parser& p_;
  };

  // Binary operator at the current token: its BinOp and precedence (higher binds tighter); 0 for none.
  int BinaryPrecedence(BinOp& op) const {
    if (tok_.kind == TK_OP) {
      switch (tok_.sub) {
        case OT_CARET: op = B_POW; return 14;
        case OT_STAR: op = B_MUL; return 12;
        case OT_SLASH: op = B_DIV; return 12;
        case OT_BACKSLASH: op = B_IDIV; return 11;
        case OT_PLUS: op = B_ADD; return 9;
        case OT_MINUS: op = B_SUB; return 9;
        case OT_AMP: op = B_CAT; return 8;
        case OT_EQ: op = B_EQ; return 7;
        case OT_NE: op = B_NE; return 7;
        case OT_LT: op = B_LT; return 7;
        case OT_GT: op = B_GT; return 7;
        case OT_LE: op = B_LE; return 7;
        case OT_GE: op = B_GE; return 7;
        default: return 0;
      }
    }
    if (tok_.kind == TK_KEYWORD) {
      switch (tok_.sub) {
        case KW_MOD: op = B_MOD; return 10;
        case KW_AND: op = B_AND; return 5;
        case KW_OR: op = B_OR; return 4;
        case KW_XOR: op = B_XOR; return 3;
        case KW_EQV: op = B_EQV; return 2;
        case KW_IMP: op = B_IMP; return 1;
        case KW_IS: op = static_cast<BinOp>(kOpIs); return 7;
        default: return 0;
      }
    }
    return 0;
  }

  Expr* ParseExpr() { return ParseBinary(1); }

  // The right operand is parsed at prec + 1, so equal levels group to the left: "1 - 2 - 3" is (1
  // - 2) - 3 and "2 ^ 3 ^ 2" is 64. In "a + b * c", + (9) reads its right side at level 10, which
  // still takes * (12).
  Expr* ParseBinary(int minPrec) {
    DepthGuard guard(*this);
    Expr* left = ParseUnary();
    for (;;) {
      BinOp op = B_ADD;
      const int prec = BinaryPrecedence(op);
      if (prec == 0 || prec < minPrec) return left;
      const Token at = tok_;
      Advance();
      Expr* right = ParseBinary(prec + 1);
      // Is gets its own node kind; every other operator becomes a Binary node with its BinOp.
      Expr* e = NewExpr(op == kOpIs ? EK::Is : EK::Binary, at);
      e->op = op;
      e->a = left;
      e->b = right;
      left = e;
    }
  }

  // Unary plus yields its operand without a node; minus is a Unary node with op 0, Not one with op
  // 1.
  Expr* ParseUnary() {
    if (IsOp(OT_MINUS) || IsOp(OT_PLUS)) {
      DepthGuard guard(*this);
      const Token at = tok_;
      const bool minus = IsOp(OT_MINUS);
      Advance();
      Expr* operand = ParseUnary();  // the sign binds tighter than ^: -3 ^ 2 is 9
      if (!minus) return operand;
      Expr* e = NewExpr(EK::Unary, at);
      e->op = 0;
      e->a = operand;
      return e;
    }
    if (IsKw(KW_NOT)) {
      const Token at = tok_;
      Advance();
      // "Not a = b" is Not (a = b), but "Not a And b" is (Not a) And b, since And (5) is below
      // level 7.
      Expr* operand = ParseBinary(7);  // Not applies to a whole comparison
      Expr* e = NewExpr(EK::Unary, at);
      e->op = 1;
      e->a = operand;
      return e;
    }
    return ParsePostfix(ParsePrimary());
  }

  // An argument left out (f(a, , b)): the missing value.
  Expr* MissingArg() {
    Expr* e = NewExpr(EK::Const, tok_);
    e->value = Value::Missing();
    return e;
  }

  // Arguments in parentheses; in a call any of them may be left out, never in bounds.
  void ParseArgsInParens(std::vector<Expr*>& args, bool call = true) {
    ExpectOp(OT_LPAREN, "(");
    if (IsOp(OT_RPAREN)) {
      Advance();
      return;
    }
    for (;;) {
      // A gap is seen when a ',' or ')' stands where an argument would start.
      args.push_back(call && (IsOp(OT_COMMA) || IsOp(OT_RPAREN)) ? MissingArg() : ParseExpr());
      if (IsOp(OT_COMMA)) {
        Advance();
        continue;
      }
      break;
    }
    ExpectOp(OT_RPAREN, ")");
  }

  Expr* ParsePostfix(Expr* e) {
    for (;;) {
      // A bare name followed by '(' is already a Call from ParsePrimary, so this only chains
      // further parentheses: "f(1)(2)" is an Index over a Call.
      if (IsOp(OT_LPAREN) && (e->kind == EK::Call || e->kind == EK::Index || e->kind == EK::Member)) {
        Expr* ix = NewExpr(EK::Index, tok_);
        ix->a = e;
        ParseArgsInParens(ix->args);
        e = ix;
        continue;
      }
      // A member with its own parentheses takes them as its arguments; a literal or a
      // parenthesized expression gets no postfix.
      if (IsOp(OT_DOT) && (e->kind == EK::Name || e->kind == EK::Call || e->kind == EK::Index ||
                           e->kind == EK::Member)) {
        Advance();
        Expr* m = NewExpr(EK::Member, tok_);
        m->a = e;
        m->name = ExpectName();
        if (IsOp(OT_LPAREN)) ParseArgsInParens(m->args);
        e = m;
        continue;
      }
      return e;
    }
  }

  // Names, literals, the constants True, False, Empty, Nothing and Null, parentheses, and ".name"
  // inside With.
  Expr* ParsePrimary() {
    const Token at = tok_;
    if (AtName()) {
      Advance();
      // "New" counts as the operator only when a name follows, so "New" alone stays a plain name.
      if (tok_.kind == TK_NAME && at.kind == TK_NAME && Is(at.text, "new")) {
        Expr* e = NewExpr(EK::New, at);
        e->name = tok_.text;
        Advance();
        return e;
      }
      if (IsOp(OT_LPAREN)) {
        Expr* e = NewExpr(EK::Call, at);
        e->name = at.text;
        ParseArgsInParens(e->args);
        return e;
      }
      Expr* e = NewExpr(EK::Name, at);
      e->name = at.text;
      return e;
    }
    switch (tok_.kind) {
      case TK_NUMBER: {
        Expr* e = NewExpr(EK::Const, at);
        e->value = tok_.number;
        e->literal = true;
        Advance();
        return e;
      }
      case TK_STRING: {
        Expr* e = NewExpr(EK::Const, at);
        e->value = Value::String(StringLiteralText(tok_.text));
        e->literal = true;
        Advance();
        return e;
      }
      case TK_KEYWORD: {
        Expr* e = NewExpr(EK::Const, at);
        switch (tok_.sub) {
          case KW_TRUE: e->value = Value::Bool(true); break;
          case KW_FALSE: e->value = Value::Bool(false); break;
          // Empty keeps the node's default-constructed value.
          case KW_EMPTY: break;
          case KW_NOTHING: e->value = Value::Nothing(); break;
          case KW_NULL: e->value = Value::Null(); break;
          default: FailHere(msg::kSyntax);
        }
        Advance();
        return e;
      }
      case TK_OP:
        if (IsOp(OT_LPAREN)) {
          Advance();
          Expr* e = NewExpr(EK::Paren, at);
          e->a = ParseExpr();
          ExpectOp(OT_RPAREN, ")");
          return e;
        }
        if (IsOp(OT_DOT)) return ParseWithMember();
        FailHere(msg::kSyntax);
      default: FailHere(msg::kSyntax);
    }
  }

  // ---- statements ----
  struct BlockGuard {
    // The destructor undoes the count on both return and throw.
    explicit BlockGuard(Parser& p) : p_(p) {
      if (++p_.blockDepth_ > kMaxBlockDepth) p_.FailHere(msg::kBlocksTooDeep);
    }
    ~BlockGuard() { --p_.blockDepth_; }
    Parser& p_;
  };

  // Statements up to a block end (Else, ElseIf, End, Next, Loop, Wend, Case) or the end of the text.
  void ParseBlock(std::vector<Stmt*>& out) {
    BlockGuard guard(*this);
    for (;;) {
      SkipSeparators();
      if (tok_.kind == TK_EOF || IsBlockEnd()) return;
      if (Stmt* st = ParseStatement()) out.push_back(st);
      EndOfStatement();
    }
  }

  // "End <kw>"; an error points at the End.
  void ExpectEnd(Keyword kw) {
    // Restoring tok_ alone is enough because ExpectedQuoted throws right away, and it makes the
    // message point at End, not at the keyword after it.
    const Token end = tok_;
    if (IsKw(KW_END)) {
      Advance();
      if (IsKw(kw)) {
        Advance();
        return;
      }
      tok_ = end;
    }
    std::string what = "End ";
    what += KeywordText(kw);
    ExpectedQuoted(what);
  }

  // Function or Sub, with Public or Private.
  bool AtRoutine() {
    return IsKw(KW_FUNCTION) || IsKw(KW_SUB) ||
           ((IsKw(KW_PUBLIC) || IsKw(KW_PRIVATE)) && (PeekKw(KW_FUNCTION) || PeekKw(KW_SUB)));
  }

  // inRoutine_ refuses a routine inside a routine's body, while ParseBlock still accepts one
  // inside a top-level If or loop.
  FuncDecl* ParseFunction() {
    if (inRoutine_) FailHere(msg::kSyntax);
    inRoutine_ = true;
    if (IsKw(KW_PUBLIC) || IsKw(KW_PRIVATE)) Advance();
    const bool isSub = IsKw(KW_SUB);
    const bool isProperty = IsKw(KW_PROPERTY);  // only a class's
    Advance();
    FuncDecl& f = prog_.funcs.emplace_back();
    if (isProperty) {
      // Get is a name token, while Let and Set are keywords.
      f.prop = IsName("get") ? PROP_GET : IsKw(KW_LET) ? PROP_LET : IsKw(KW_SET) ? PROP_SET : PROP_NONE;
      if (f.prop == PROP_NONE) Expected("'Get', 'Let' oder 'Set'");
      Advance();
    }
    f.isSub = isSub;
    // The routine's position is that of its name, not of Function or Sub.
    f.line = tok_.line;
    f.col = tok_.col;
    f.name = ExpectName();
    if (IsOp(OT_LPAREN)) {
      Advance();
      if (!IsOp(OT_RPAREN)) {
        for (;;) {
          Param p;
          if (IsKw(KW_BYVAL)) {
            p.byVal = true;
            Advance();
          } else if (IsKw(KW_BYREF)) {
            Advance();
          }
          p.line = tok_.line;
          p.col = tok_.col;
          p.name = ExpectName();
          // Empty parentheses after a parameter name are accepted and not recorded in Param.
          if (IsOp(OT_LPAREN)) {
            Advance();
            ExpectOp(OT_RPAREN, ")");
          }
          f.params.push_back(p);
          if (IsOp(OT_COMMA)) {
            Advance();
            continue;
          }
          break;
        }
      }
      ExpectOp(OT_RPAREN, ")");
    }
    EndOfStatement();
    ParseBlock(f.body);
    // The closing End must match the kind read at the start: End Property, End Sub or End
    // Function.
    ExpectEnd(isProperty ? KW_PROPERTY : isSub ? KW_SUB : KW_FUNCTION);
    EndOfStatement();
    inRoutine_ = false;
    return &f;
  }

  // Class name ... End Class: its variables (Public, Private, Dim) and routines (Sub, Function, Property
  // Get/Let/Set; Public Default for one of them).
  Stmt* ParseClass() {
    const Token at = tok_;
    Advance();
    Stmt* s = NewStmt(SK::Class, at);
    FuncDecl** last = &s->routines;
    Expr* name = NewExpr(EK::Name, tok_);
    name->name = ExpectName();
    s->target = name;
    EndOfStatement();
    for (;;) {
      SkipSeparators();
      // At the end of the text this test fails, and the missing End Class is then reported by the
      // Dim check below.
      if (IsKw(KW_END) && PeekKw(KW_CLASS)) break;
      const Token mat = tok_;
      const bool isPrivate = IsKw(KW_PRIVATE);
      const bool isPublic = IsKw(KW_PUBLIC);
      bool isDefault = false;
      if (isPrivate || isPublic) {
        Advance();
        if (isPublic && IsName("default")) {
          isDefault = true;
          Advance();
        }
      }
      if (IsKw(KW_FUNCTION) || IsKw(KW_SUB) || IsKw(KW_PROPERTY)) {
        // Default may stand before a Function, a Sub or a Property Get; "Public Default Property
        // Let" is a syntax error.
        if (isDefault && IsKw(KW_PROPERTY) && !PeekName("get")) FailHere(msg::kSyntax);
        FuncDecl* f = ParseFunction();
        f->isPrivate = isPrivate;
        f->isDefault = isDefault;
        *last = f;
        last = &f->next;
        continue;
      }
      // Default on a variable is a syntax error.
      if (isDefault) FailHere(msg::kSyntax);
      if (!isPrivate && !isPublic) {
        if (!IsKw(KW_DIM)) ExpectedQuoted("End Class");
        Advance();
      }
      Stmt* d = NewStmt(SK::Dim, mat);
      d->sub = isPrivate ? 1 : 0;
      ParseDimList(d, false);
      EndOfStatement();
      s->body.push_back(d);
    }
    ExpectEnd(KW_CLASS);
    return s;
  }

  // A statement on a member: an assignment (a.b = x) or a call with its arguments (a.b x, y).
  Stmt* MemberStatement(Expr* target, const Token& at) {
    // After the member target, '=' makes an assignment and anything else is read as arguments
    // without parentheses.
    Stmt* s = NewStmt(SK::Member, at);
    s->target = target;
    if (IsOp(OT_EQ)) {
      Advance();
      s->e1 = ParseExpr();
    } else {
      ParseLooseArgs(s->args);
    }
    return s;
  }

  // .name within With: a member of its object.
  Expr* ParseWithMember() {
    // withDepth_ counts the With blocks being parsed around this point; a leading '.' outside any
    // With fails.
    if (withDepth_ == 0) FailHere(msg::kUnqualifiedReference);
    Advance();
    Expr* m = NewExpr(EK::Member, tok_);
    m->name = ExpectName();
    if (IsOp(OT_LPAREN)) ParseArgsInParens(m->args);
    return m;
  }

  // A statement; nullptr for a routine defined in a block of the script's code, which holds for the whole
  // script and is handed on after the statement that holds it.
  Stmt* ParseStatement() {
    // Routines met here go to nestedFuncs_, so the enclosing block gets no statement for them.
    const Token at = tok_;
    // A property routine outside a class.
    if (IsKw(KW_PROPERTY) && (PeekName("get") || PeekKw(KW_LET) || PeekKw(KW_SET))) FailHere(msg::kSyntax);
    if (AtName()) return ParseNameStatement();
    if (IsOp(OT_DOT)) return MemberStatement(ParsePostfix(ParseWithMember()), at);
    if (tok_.kind != TK_KEYWORD) FailHere(msg::kSyntax);
    if (AtRoutine()) {
      nestedFuncs_.push_back(ParseFunction());
      return nullptr;
    }
    switch (tok_.sub) {
      case KW_DIM:
      case KW_PUBLIC:
      case KW_PRIVATE: {
        Advance();
        // "Dim Const", "Public Const" and "Private Const" all reach ParseConst with the position
        // of the first keyword.
        if (IsKw(KW_CONST)) return ParseConst(at);
        Stmt* s = NewStmt(SK::Dim, at);
        ParseDimList(s, false);
        return s;
      }
      case KW_REDIM: {
        Advance();
        Stmt* s = NewStmt(SK::ReDim, at);
        // Preserve is a name token, not a keyword.
        if (IsName("preserve")) {
          s->preserve = true;
          Advance();
        }
        ParseDimList(s, true);
        return s;
      }
      case KW_CONST: return ParseConst(at);
      case KW_ERASE: {
        Advance();
        Stmt* s = NewStmt(SK::Erase, at);
        for (;;) {
          DimItem d;
          d.line = tok_.line;
          d.col = tok_.col;
          d.name = ExpectName();
          s->dims.push_back(d);
          if (!IsOp(OT_COMMA)) break;
          Advance();
        }
        return s;
      }
      case KW_IF: return ParseIf();
      case KW_FOR: return ParseFor();
      case KW_DO: return ParseDo();
      case KW_WHILE: {
        Advance();
        Stmt* s = NewStmt(SK::Do, at);
        // While ... Wend is stored as a Do with sub 1, the same form as Do While ... Loop.
        s->sub = 1;
        s->e1 = ParseExpr();
        EndOfStatement();
        ParseBlock(s->body);
        ExpectKw(KW_WEND);
        return s;
      }
      case KW_SELECT: return ParseSelect();
      case KW_EXIT: {
        Advance();
        Stmt* s = NewStmt(SK::Exit, at);
        if (IsKw(KW_FUNCTION)) s->sub = EXIT_FUNCTION;
        else if (IsKw(KW_SUB)) s->sub = EXIT_SUB;
        else if (IsKw(KW_FOR)) s->sub = EXIT_FOR;
        else if (IsKw(KW_DO)) s->sub = EXIT_DO;
        else if (IsKw(KW_PROPERTY)) s->sub = EXIT_PROPERTY;
        else FailHere(msg::kInvalidExit);
        Advance();
        return s;
      }
      case KW_CALL: {
        Advance();
        // "Call ((f)) (x)": every '(' before the name needs its own ')' after it.
        int parens = 0;  // Call ((f)) (x)
        for (; IsOp(OT_LPAREN); ++parens) Advance();
        const Token nameTok = tok_;
        Stmt* s = NewStmt(SK::Call, at);
        Expr* callee = NewExpr(EK::Name, nameTok);
        callee->name = ExpectName();
        for (; parens > 0; --parens) ExpectOp(OT_RPAREN, ")");
        s->target = callee;
        if (IsOp(OT_LPAREN)) ParseArgsInParens(s->args);
        // Further dots or parentheses turn the statement into a member statement on the whole
        // postfix chain.
        if (IsOp(OT_DOT) || IsOp(OT_LPAREN)) {
          s->kind = SK::Member;
          s->target = ParsePostfix(callee);
        }
        return s;
      }
      case KW_SET: {
        Advance();
        Stmt* s = NewStmt(SK::Set, at);
        s->target = ParsePostfix(ParsePrimary());
        ExpectOp(OT_EQ, "=");
        s->e1 = ParseExpr();
        return s;
      }
      // Let is dropped; what follows is read like any statement starting with a name.
      case KW_LET: Advance(); return ParseNameStatement();
      case KW_WITH: {
        Advance();
        Stmt* s = NewStmt(SK::With, at);
        s->e1 = ParseExpr();
        EndOfStatement();
        // The depth is raised only while the body is parsed, so ".name" is accepted inside it and
        // nowhere after End With.
        ++withDepth_;
        ParseBlock(s->body);
        --withDepth_;
        ExpectEnd(KW_WITH);
        return s;
      }
      case KW_ON: {
        Advance();
        Stmt* s = NewStmt(SK::OnError, at);
        if (!IsName("error")) Expected("Error");
        Advance();
        if (IsName("resume")) {
          Advance();
          if (!IsKw(KW_NEXT)) ExpectedQuoted("Next");
          Advance();
          s->sub = 1;
        } else if (IsName("goto")) {
          Advance();
          // Only the literal text "0" is accepted; GoTo leaves sub unchanged, while Resume Next
          // sets it to 1.
          if (tok_.kind != TK_NUMBER || tok_.text != "0") ExpectedQuoted("0");
          Advance();
        } else {
          FailHere(msg::kSyntax);
        }
        return s;
      }
      case KW_OPTION: FailHere(msg::kSyntax);
      default: FailHere(msg::kSyntax);
    }
  }

  // Each constant's value expression is kept as the only entry of its DimItem's bounds.
  Stmt* ParseConst(const Token& at) {
    if (IsKw(KW_CONST)) Advance();
    Stmt* s = NewStmt(SK::Const, at);
    for (;;) {
      DimItem d;
      d.line = tok_.line;
      d.col = tok_.col;
      d.name = ExpectName();
      ExpectOp(OT_EQ, "=");
      Expr* v = ParseExpr();
      d.bounds.push_back(v);
      s->dims.push_back(d);
      if (!IsOp(OT_COMMA)) break;
      Advance();
    }
    return s;
  }

  // Dim accepts "a()" with no bounds; ReDim needs parentheses with at least one bound. An omitted
  // bound such as "a(1, )" fails in ParseExpr because call is false.
  void ParseDimList(Stmt* s, bool redim) {
    for (;;) {
      DimItem d;
      d.line = tok_.line;
      d.col = tok_.col;
      d.name = ExpectName();
      if (IsOp(OT_LPAREN)) {
        d.isArray = true;
        ParseArgsInParens(d.bounds, false);
        if (redim && d.bounds.empty()) FailHere(msg::kSyntax);
      } else if (redim) {
        ExpectedQuoted("(");
      }
      s->dims.push_back(std::move(d));
      if (!IsOp(OT_COMMA)) break;
      Advance();
    }
  }

  // A statement beginning with a name: an assignment or a call.
  Stmt* ParseNameStatement() {
    const Token at = tok_;
    if (!AtName()) FailHere(msg::kSyntax);
    Expr* name = NewExpr(EK::Name, at);
    name->name = tok_.text;
    Advance();
    if (IsOp(OT_EQ)) {
      Advance();
      Stmt* s = NewStmt(SK::Assign, at);
      s->target = name;
      s->e1 = ParseExpr();
      return s;
    }
    if (IsOp(OT_DOT)) return MemberStatement(ParsePostfix(name), at);
    if (IsOp(OT_LPAREN)) {
      // Saves the lexer and the '(' token, so that the trial read can be undone, even after a
      // parse error inside the parentheses.
      const Lexer::State saved = lex_.Save();
      const Token savedTok = tok_;
      Expr* call = NewExpr(EK::Call, at);
      call->name = name->name;
      bool parsed = true;
      try {
        ParseArgsInParens(call->args);
      } catch (const ScriptError&) {
        parsed = false;
      }
      if (parsed && IsOp(OT_EQ)) {
        Advance();
        Stmt* s = NewStmt(SK::Assign, at);
        s->target = call;
        s->e1 = ParseExpr();
        return s;
      }
      if (parsed && AtLineStatementEnd()) {
        Stmt* s = NewStmt(SK::Call, at);
        s->target = name;
        // "Foo (x)" with one argument wraps it in Paren, which passes it by value.
        if (call->args.size() == 1) {
          // Foo (x): the argument in parentheses is passed by value.
          Expr* p = NewExpr(EK::Paren, savedTok);
          p->a = call->args[0];
          s->args.push_back(p);
        } else {
          s->args = call->args;
        }
        return s;
      }
      if (parsed && (IsOp(OT_DOT) || IsOp(OT_LPAREN))) {
        Stmt* s = NewStmt(SK::Member, at);
        s->target = ParsePostfix(call);
        if (IsOp(OT_EQ)) {
          Advance();
          s->e1 = ParseExpr();
        } else {
          ParseLooseArgs(s->args);
        }
        return s;
      }
      // Foo (a) + 1, b: the parentheses belong to the first argument.
      lex_.Restore(saved);
      tok_ = savedTok;
    }
    Stmt* s = NewStmt(SK::Call, at);
    s->target = name;
    ParseLooseArgs(s->args);
    return s;
  }

  // Where a statement of a one-line If may end: Else, End If.
  bool AtLineStatementEnd() { return AtEndOfStatement() || IsKw(KW_ELSE) || AtEndIf(); }

  // Arguments without parentheses (Foo a, , b); any of them may be left out.
  void ParseLooseArgs(std::vector<Expr*>& out) {
    if (AtLineStatementEnd()) return;
    for (;;) {
      out.push_back(IsOp(OT_COMMA) || AtLineStatementEnd() ? MissingArg() : ParseExpr());
      if (!IsOp(OT_COMMA)) break;
      Advance();
    }
  }

  Stmt* ParseIf() {
    const Token at = tok_;
    Advance();
    Stmt* s = NewStmt(SK::If, at);
    s->e1 = ParseExpr();
    ExpectKw(KW_THEN);
    // A block If has nothing after Then on its line; "If c Then :" is a one-line If.
    if ((tok_.kind == TK_EOS && !tok_.colon) || tok_.kind == TK_EOF) {
      ParseBlock(s->body);
      Stmt* cur = s;
      for (;;) {
        // ElseIf chains nest: each new If becomes the only statement of the previous one's
        // elseBody, and one End If closes the whole chain.
        if (IsKw(KW_ELSEIF)) {
          const Token eat = tok_;
          Advance();
          Stmt* e = NewStmt(SK::If, eat);
          e->e1 = ParseExpr();
          ExpectKw(KW_THEN);
          ParseBlock(e->body);  // its statements may begin on the line of the ElseIf
          cur->elseBody.push_back(e);
          cur = e;
          continue;
        }
        if (IsKw(KW_ELSE)) {
          Advance();
          ParseBlock(cur->elseBody);
        }
        break;
      }
      ExpectEnd(KW_IF);
      return s;
    }
    // One-line If: statements separated by ':' up to Else or the end of the line.
    ParseLineStatements(s->body);
    if (IsKw(KW_ELSE)) {
      Advance();
      ParseLineStatements(s->elseBody);
    }
    if (AtEndIf()) {
      Advance();
      Advance();
    }
    return s;
  }

  // The statements of a one-line If's Then or Else part: up to Else, End If or the end of the line.
  void ParseLineStatements(std::vector<Stmt*>& out) {
    // In "If a Then If b Then c Else d", the inner If takes the Else, because its
    // ParseLineStatements stops at Else first.
    BlockGuard guard(*this);
    for (;;) {
      if (IsKw(KW_ELSE) || tok_.kind == TK_EOF || (tok_.kind == TK_EOS && !tok_.colon) || AtEndIf()) return;
      if (tok_.kind == TK_EOS) {
        Advance();
        continue;
      }
      if (Stmt* st = ParseStatement()) out.push_back(st);
      // Each statement must be followed by ':', Else, End If or the line end; ':' comes in as
      // TK_EOS and is skipped at the loop's top.
      if (!AtLineStatementEnd()) Expected("Anweisungsende");
    }
  }

  Stmt* ParseFor() {
    const Token at = tok_;
    Advance();
    // Each, In and Step are name tokens; e3 is set only when Step is given.
    if (IsName("each")) {
      Advance();
      Stmt* s = NewStmt(SK::ForEach, at);
      Expr* v = NewExpr(EK::Name, tok_);
      v->name = ExpectName();
      s->target = v;
      if (!IsName("in")) ExpectedQuoted("In");
      Advance();
      s->e1 = ParseExpr();
      EndOfStatement();
      ParseBlock(s->body);
      ParseNext();
      return s;
    }
    Stmt* s = NewStmt(SK::For, at);
    Expr* v = NewExpr(EK::Name, tok_);
    v->name = ExpectName();
    s->target = v;
    ExpectOp(OT_EQ, "=");
    s->e1 = ParseExpr();
    ExpectKw(KW_TO);
    s->e2 = ParseExpr();
    if (IsName("step")) {
      Advance();
      s->e3 = ParseExpr();
    }
    EndOfStatement();
    ParseBlock(s->body);
    ParseNext();
    return s;
  }

  void ParseNext() {
    ExpectKw(KW_NEXT);
    // A name after Next is read and not compared with the loop's variable.
    if (tok_.kind == TK_NAME) Advance();
  }

  Stmt* ParseDo() {
    const Token at = tok_;
    Advance();
    Stmt* s = NewStmt(SK::Do, at);
    if (IsKw(KW_WHILE) || IsKw(KW_UNTIL)) {
      // sub is 1 for While and 2 for Until at the top; sub2 holds the same for the bottom, and a
      // condition at both ends fails.
      s->sub = IsKw(KW_WHILE) ? 1 : 2;
      Advance();
      s->e1 = ParseExpr();
    }
    EndOfStatement();
    ParseBlock(s->body);
    ExpectKw(KW_LOOP);
    if (IsKw(KW_WHILE) || IsKw(KW_UNTIL)) {
      if (s->sub != 0) FailHere(msg::kSyntax);
      s->sub2 = IsKw(KW_WHILE) ? 1 : 2;
      Advance();
      s->e2 = ParseExpr();
    }
    return s;
  }

  Stmt* ParseSelect() {
    const Token at = tok_;
    Advance();
    ExpectKw(KW_CASE);
    Stmt* s = NewStmt(SK::Select, at);
    s->e1 = ParseExpr();
    EndOfStatement();
    SkipSeparators();
    // After the Select line, anything other than Case ends the loop, so a statement before the
    // first Case is reported as a missing End Select.
    while (IsKw(KW_CASE)) {
      CaseClause& c = s->cases.emplace_back();
      c.line = tok_.line;
      c.col = tok_.col;
      Advance();
      if (IsKw(KW_ELSE)) {
        Advance();
        c.isElse = true;
      } else {
        // A list of values (VBScript has no ranges or Is in a Case).
        for (;;) {
          c.items.push_back(ParseExpr());
          if (!IsOp(OT_COMMA)) break;
          Advance();
        }
      }
      ParseBlock(c.body);  // its statements may follow on the Case's line, without a separator
      // Case Else must be the last clause; a Case after it is a syntax error.
      if (c.isElse && IsKw(KW_CASE)) FailHere(msg::kSyntax);
    }
    ExpectEnd(KW_SELECT);
    return s;
  }

  // Always positioned just after tok_; PeekKw and ParseNameStatement save and restore it.
  Lexer lex_;
  Program& prog_;
  Token tok_;
  // Depth counters for DepthGuard and BlockGuard.
  int exprDepth_ = 0;
  int blockDepth_ = 0;
  bool inRoutine_ = false;
  std::vector<FuncDecl*> nestedFuncs_;  // routines defined in the blocks of the statement being parsed
  // With blocks open at the current point of the parse, checked by ParseWithMember.
  int withDepth_ = 0;
};

}  // namespace

// Items arrive through onItem in source order, and a syntax error throws ScriptError with the line
// and column of its token.
void ParseProgram(std::string_view source, Program& out,
                  const std::function<void(Stmt* stmt, FuncDecl* func)>& onItem) {
  Parser p(source, out);
  p.ParseTop(onItem);
}

// The returned expression lives in out; text with anything after the expression fails.
Expr* ParseExpressionText(std::string_view text, Program& out) {
  Parser p(text, out);
  return p.ParseWholeExpression();
}

}  // namespace qxscript
