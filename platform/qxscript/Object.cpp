// Objects of the scripts' classes: made by New, ended when their last reference goes (Class_Terminate runs
// first, from within the operation that let go of the object; chains of objects end one after the other, not
// by recursion), all ended with the session; their default members.
#include "platform/qxscript/detail/Builtins.h"
#include "platform/qxscript/detail/Lexer.h"
#include "platform/qxscript/detail/Object.h"
#include "platform/qxscript/detail/Session.h"

namespace qxscript {

namespace {

size_t ObjectSize(const ClassDef* cls) { return kObjectOverhead + cls->fields.size(); }

void Link(Obj*& head, Obj* o) {
  o->prev = nullptr;
  o->next = head;
  if (head) head->prev = o;
  head = o;
}

void Unlink(Obj*& head, Obj* o) {
  if (o->prev)
    o->prev->next = o->next;
  else
    head = o->next;
  if (o->next) o->next->prev = o->prev;
  o->prev = o->next = nullptr;
}

}  // namespace

void ObjectUnreferenced(Obj* o) noexcept { o->cls->session->ObjectEnded(o); }

bool BuiltinTakesObjects(int builtinIndex) {
  static const std::vector<bool> table = [] {
    std::vector<bool> t;
    for (const char* name : {"IsObject", "TypeName", "VarType", "IsEmpty", "IsNull", "IsArray", "Array"}) {
      const size_t k = static_cast<size_t>(BuiltinIndex(FindBuiltin(FoldName(name))));
      if (k >= t.size()) t.resize(k + 1);
      t[k] = true;
    }
    return t;
  }();
  return static_cast<size_t>(builtinIndex) < table.size() && table[static_cast<size_t>(builtinIndex)];
}

int32_t Session::MemberId(std::string_view name) {
  std::string key = FoldName(name);
  const auto it = memberIds_.find(key);
  if (it != memberIds_.end()) return it->second;
  const int32_t id = static_cast<int32_t>(memberNames_.size());
  memberNames_.emplace_back(name);
  memberIds_.emplace(std::move(key), id);
  return id;
}

Value Session::NewObject(ClassDef* cls) {
  const size_t size = ObjectSize(cls);
  if (objectValues_ + size > kMaxObjectValues) Fail(msg::kOutOfMemory);
  Charge(static_cast<int64_t>(size) * 4);
  std::vector<Value> fields(cls->fields.size());
  for (size_t k = 0; k < fields.size(); ++k) {
    const ClassField& f = cls->fields[k];
    if (!f.isArray) continue;
    fields[k].SetArr(NewArr(f.bounds));
    fields[k].fixedArr = f.bounds.empty() ? 0 : 1;
  }
  Obj* o = new Obj;
  o->cls = cls;
  o->fields = std::move(fields);
  Link(liveObjects_, o);
  objectValues_ += size;
  return Value::Object(o);
}

void Session::ObjectEnded(Obj* o) noexcept {
  Unlink(liveObjects_, o);
  o->next = endingObjects_;
  endingObjects_ = o;
  if (draining_) return;  // the loop below, further out, ends it
  draining_ = true;
  while (endingObjects_) {
    Obj* next = endingObjects_;
    endingObjects_ = next->next;
    next->next = nullptr;
    FinishObject(next);
  }
  draining_ = false;
}

void Session::FinishObject(Obj* o) noexcept {
  if (o->cls->term && !o->terminated && !endingAll_) {
    o->terminated = true;
    o->rc = 1;  // alive while its Class_Terminate runs
    Link(liveObjects_, o);
    RunTerminate(o);
    if (--o->rc != 0) return;  // Class_Terminate kept a reference: the object ends when that goes
    Unlink(liveObjects_, o);
  }
  objectValues_ -= ObjectSize(o->cls);
  const std::vector<Value> fields = std::move(o->fields);
  delete o;
}  // the fields go here: the objects they held end in turn

void Session::RunTerminate(Obj* o) noexcept {
  // Class_Terminate runs unseen by the code that let go of the object: its Err stays, and an error that ends
  // Class_Terminate ends only it.
  const int number = errNumber;
  std::string description;
  description.swap(errDescription);
  try {
    ++o->rc;
    const Value me = Value::Object(o);
    Value result;
    CallNested(o->cls->term, &me, nullptr, 0, result);
  } catch (const ScriptError& e) {
    if (e.fatal && openRuns_ > 0 && !terminateFatal_) terminateFatal_ = e;  // the run around it stops at its end
  } catch (...) {
  }
  errNumber = number;
  errDescription.swap(description);
}

void Session::EndObjects() noexcept {
  if (!liveObjects_) return;
  // The variables let go of their objects in order, as at the end of a script; a Class_Terminate that stores
  // an object again is given a few more rounds.
  for (int round = 0; round < 4 && liveObjects_; ++round) {
    for (Global& g : globals) {
      if (g.value.t >= T_ARRAY) const Value gone = std::move(g.value);
    }
  }
  // What is left holds itself (cycles): it is freed without Class_Terminate. Every object is held while the
  // fields of all let go, so that the list stays as it is; then the holds go.
  endingAll_ = true;
  for (Global& g : globals) {
    if (g.value.t >= T_ARRAY) const Value gone = std::move(g.value);
  }
  for (Obj* o = liveObjects_; o; o = o->next) ++o->rc;
  for (Obj* o = liveObjects_; o; o = o->next) {
    const std::vector<Value> fields = std::move(o->fields);
  }
  while (liveObjects_) {
    Obj* o = liveObjects_;
    if (--o->rc == 0)
      ObjectEnded(o);
    else
      Unlink(liveObjects_, o);  // held from outside the session: cannot happen
  }
  endingAll_ = false;
}

void Session::CallDefault(const Value& obj, Value* args, int nargs, Value& out) {
  if (!obj.o) Fail(msg::kObjectNotSet);
  const ClassDef* cls = obj.o->cls;
  const ClassMember* m = cls->Find(cls->defaultMember);
  Function* f = !m ? nullptr : m->kind == ClassMember::METHOD ? m->method : m->get;
  if (!f) Fail(msg::kNoSuchMember);
  if (nargs != f->nparams) FailName(msg::kWrongArguments, f->name);
  CallNested(f, &obj, args, nargs, out);
}

void Session::LetDefault(const Value& obj, Value* args, int nargs, const Value& value) {
  if (!obj.o) Fail(msg::kObjectNotSet);
  const ClassDef* cls = obj.o->cls;
  const ClassMember* m = cls->Find(cls->defaultMember);
  Function* f = m && m->kind == ClassMember::PROPERTY ? m->let : nullptr;
  if (!f) Fail(msg::kNoSuchMember);
  if (nargs + 1 != f->nparams) FailName(msg::kWrongArguments, f->name);
  std::vector<Value> all(args, args + nargs);
  all.push_back(value);
  Value result;
  CallNested(f, &obj, all.data(), nargs + 1, result);
}

void Session::ObjectValue(Value& v) {
  for (int depth = 0; v.t == T_OBJECT; ++depth) {
    if (depth == kMaxNestedRuns) Fail(msg::kTypeMismatch);  // a default value that is an object again, on
    Value obj = std::move(v);
    CallDefault(obj, nullptr, 0, v);
  }
}

double ObjectResultNumber(const Value& v) {
  if (!HasDefaultMember(v)) Fail(msg::kTypeMismatch);
  Value value = v;
  v.o->cls->session->ObjectValue(value);
  return ResultNumber(value);
}

}  // namespace qxscript
