// foundation/base.h — the classes every component and document model builds on: the
// base component and its log event, the owned object list with its sorted search, the
// timer that waits on its own thread, and the base exceptions.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace orvo::foundation {

// Base exception of the components; messages are the Portuguese texts shown to the user.
class EOrvoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored or read value that fits no value of an enumeration.
class EOrvoConversaoEnumeradoException : public EOrvoException {
 public:
  using EOrvoException::EOrvoException;
};

// The log event of the components: the log line, and `Tratado` (false on entry), which a
// handler sets to tell the component the line has been dealt with.
using TOrvoGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

// A design-time marker with no effect at run time.
enum TOrvoAboutInfo { OrvoAbout };

// Base class of every component. Components are owned by whoever creates them (a
// std::unique_ptr or a member); `Owner` is a plain reference to the component the new one
// belongs to, for the components that ask their owner for settings.
//
// A component that keeps a link to another one (not owned) asks to be told when that one
// goes: FreeNotification ties the two, and whichever goes first calls Notification of the
// other with itself, so the other clears its link instead of keeping a dangling pointer.
class TOrvoComponent {
 public:
  explicit TOrvoComponent(TOrvoComponent* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TOrvoComponent() { AvisarRemocao(); }
  TOrvoComponent(const TOrvoComponent&) = delete;
  TOrvoComponent& operator=(const TOrvoComponent&) = delete;

  TOrvoComponent* Owner() const { return FOwner; }

  // Ties this component and AComponent: each is told (Notification) when the other goes.
  void FreeNotification(TOrvoComponent* AComponent);
  // Unties them; neither is told any more.
  void RemoveFreeNotification(TOrvoComponent* AComponent);
  // A component tied to this one is going away; the base does nothing.
  virtual void Notification(const TOrvoComponent* AComponent) { (void)AComponent; }

  std::string Name;
  TOrvoAboutInfo AboutOrvo = OrvoAbout;

 protected:
  // Tells every tied component that this one goes, and unties them. A derived component
  // calls it first thing in its destructor, so the others are told while it is still whole;
  // the base destructor calls it again for the components that do not.
  void AvisarRemocao();

 private:
  TOrvoComponent* FOwner;
  std::vector<TOrvoComponent*> FAvisar;
};

// The message of FindObject on a list changed since its last Sort.
inline constexpr const char* kListaNaoOrdenada =
    "Lista de Objetos não foi ordenada por chamada ao método \"Sort\"";

// An ordered list of objects, the base of the collections of the document models. An
// object given as std::unique_ptr belongs to the list, which frees it when it is
// removed, deleted, replaced or cleared, and when the list goes; an object given as a
// plain pointer is a reference the list never frees (Assign fills the list with
// references, so two lists never free the same object). The list remembers whether it
// was sorted since the last Add or Insert; FindObject needs that.
//
// Comparers are called as cmp(a, b) with two `const T*` and answer -1, 0 or 1.
template <class T>
class TOrvoObjectList {
  // Frees the object only when the list owns it.
  struct ItemDeleter {
    bool owned = true;
    void operator()(T* p) const {
      if (owned) std::default_delete<T>()(p);
    }
  };
  using Slot = std::unique_ptr<T, ItemDeleter>;
  static Slot MakeSlot(T* p, bool owned) { return Slot(p, ItemDeleter{owned}); }

 public:
  TOrvoObjectList() = default;
  ~TOrvoObjectList() = default;
  TOrvoObjectList(const TOrvoObjectList&) = delete;
  TOrvoObjectList& operator=(const TOrvoObjectList&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  T* Items(int Index) const { return fItems[Checked(Index)].get(); }
  T* operator[](int Index) const { return Items(Index); }
  bool IsSorted() const { return fIsSorted; }

  int Add(std::unique_ptr<T> AObject) { return Append(MakeSlot(AObject.release(), true)); }
  int Add(T* AObject) { return Append(MakeSlot(AObject, false)); }
  void Insert(int Index, std::unique_ptr<T> AObject) { Place(Index, MakeSlot(AObject.release(), true)); }
  void Insert(int Index, T* AObject) { Place(Index, MakeSlot(AObject, false)); }
  // Replaces the object at the index (freeing the old one when the list owned it).
  void SetItem(int Index, std::unique_ptr<T> AObject) { fItems[Checked(Index)] = MakeSlot(AObject.release(), true); }
  void SetItem(int Index, T* AObject) { fItems[Checked(Index)] = MakeSlot(AObject, false); }

  void Delete(int Index) { fItems.erase(fItems.begin() + Checked(Index)); }
  // Removes the object (freeing it when owned); its former index, -1 when absent.
  int Remove(const T* AObject) {
    int i = IndexOf(AObject);
    if (i >= 0) Delete(i);
    return i;
  }
  // Takes the object out without freeing it: an owned object comes back owned by the
  // caller; a reference (or an object not in the list) gives an empty pointer.
  std::unique_ptr<T> Extract(const T* AObject) {
    int i = IndexOf(AObject);
    if (i < 0) return nullptr;
    Slot s = std::move(fItems[i]);
    fItems.erase(fItems.begin() + i);
    bool owned = s.get_deleter().owned;
    T* p = s.release();
    return owned ? std::unique_ptr<T>(p) : nullptr;
  }
  int IndexOf(const T* AObject) const {
    for (size_t i = 0; i < fItems.size(); ++i)
      if (fItems[i].get() == AObject) return static_cast<int>(i);
    return -1;
  }
  void Exchange(int Index1, int Index2) { std::swap(fItems[Checked(Index1)], fItems[Checked(Index2)]); }
  void Move(int CurIndex, int NewIndex) {
    Checked(NewIndex);
    Slot s = std::move(fItems[Checked(CurIndex)]);
    fItems.erase(fItems.begin() + CurIndex);
    fItems.insert(fItems.begin() + NewIndex, std::move(s));
  }

  // Removes every object, freeing the owned ones.
  void Clear() { fItems.clear(); }

  // Clears this list, then appends a reference to every object of the source, in order.
  void Assign(const TOrvoObjectList& ObjectListSource) {
    if (&ObjectListSource == this) return;
    Clear();
    fItems.reserve(ObjectListSource.fItems.size());
    for (const auto& s : ObjectListSource.fItems) Add(s.get());
  }

  template <class Comparer>
  void Sort(Comparer AComparer) {
    std::stable_sort(fItems.begin(), fItems.end(),
                     [&](const Slot& a, const Slot& b) { return AComparer(a.get(), b.get()) < 0; });
    fIsSorted = true;
  }

  // Binary search of a list sorted by the same comparer: the index of the first object
  // equal to `Item`; -1 when none, or with `Nearest` the index at which it would be
  // inserted to keep the order. A list not sorted since its last Add or Insert raises.
  template <class Comparer>
  int FindObject(const T* Item, Comparer AComparer, bool Nearest = false) const {
    if (!fIsSorted) throw std::runtime_error(kListaNaoOrdenada);
    int lo = 0;
    int hi = Count() - 1;
    int found = -1;
    while (found == -1 && lo <= hi) {
      int mid = (lo + hi) / 2;
      int c = AComparer(Item, fItems[mid].get());
      if (c == -1) {
        hi = mid - 1;
      } else if (c == 1) {
        lo = mid + 1;
      } else {
        found = mid;
        while (lo < found && AComparer(Item, fItems[found - 1].get()) == 0) --found;
      }
    }
    if (found == -1 && Nearest) return lo;
    return found;
  }

  // Iteration over the objects (as plain pointers).
  class const_iterator {
   public:
    explicit const_iterator(typename std::vector<Slot>::const_iterator it)
        : it_(it) {}
    T* operator*() const { return it_->get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

   private:
    typename std::vector<Slot>::const_iterator it_;
  };
  const_iterator begin() const { return const_iterator(fItems.begin()); }
  const_iterator end() const { return const_iterator(fItems.end()); }

 private:
  size_t Checked(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError::IndexOutOfBounds(Index);
    return static_cast<size_t>(Index);
  }
  int Append(Slot s) {
    fItems.push_back(std::move(s));
    fIsSorted = false;
    return Count() - 1;
  }
  void Place(int Index, Slot s) {
    if (Index < 0 || Index > Count()) throw rtl::EListError::IndexOutOfBounds(Index);
    fItems.insert(fItems.begin() + Index, std::move(s));
    fIsSorted = false;
  }

  std::vector<Slot> fItems;
  bool fIsSorted = false;
};

// A timer that waits on its own thread and runs its handler on the main thread (through
// rtl::RunOnMainThread), waiting for the handler to finish before it waits again: the
// period is the interval plus the handler's time, and ticks are never queued. Created
// running and disabled.
class TOrvoThreadTimer {
 public:
  TOrvoThreadTimer();
  // Disables the timer, stops its thread and waits for it to end (on the main thread it
  // runs the posted calls meanwhile, so a tick waiting for the main thread cannot block).
  ~TOrvoThreadTimer();
  TOrvoThreadTimer(const TOrvoThreadTimer&) = delete;
  TOrvoThreadTimer& operator=(const TOrvoThreadTimer&) = delete;

  // Milliseconds between the end of one tick and the next (default 100); 0 also disables
  // the timer. A new interval takes effect from the next wait.
  int32_t Interval() const;
  void SetInterval(int32_t Value);
  // Changing it wakes the thread: enabling starts the wait, disabling parks the thread.
  bool Enabled() const;
  void SetEnabled(bool Value);

  // The handler, run on the main thread; nothing is called while it is empty. Set it from
  // the main thread.
  std::function<void(TOrvoThreadTimer& Sender)> OnTimer;

 private:
  struct State;
  std::unique_ptr<State> fState;
};

// ---- Typed named values held as text ---------------------------------------------------

enum TOrvoInformacaoTipo {
  tiString, tiAnsiString, tiBoolean, tiInteger, tiInt64, tiFloat, tiDate, tiTime, tiDateTime
};

// A field held as text whose text is no value of the type it was read as:
//   Campo <name> com conteúdo inválido: "<text>"
class EOrvoInformacaoInvalida : public std::runtime_error {
 public:
  EOrvoInformacaoInvalida(std::string ACampo, std::string ATexto);
  // With a message of its own (a reply that is unreadable as a whole, not by one field).
  EOrvoInformacaoInvalida(std::string ACampo, std::string ATexto, const std::string& AMensagem);
  const std::string& Campo() const { return fCampo; }
  const std::string& Texto() const { return fTexto; }

 private:
  std::string fCampo, fTexto;
};

// One named value held as text (the fields of card-payment replies). Each typed writer
// stores the value's text and sets Tipo. The As...() readers never fail (a text that does
// not parse reads as 0 or as the zero date): they serve what this program wrote itself. What
// another program sent is read with the Ler...() readers: a blank text reads as the same
// zero (the field is absent), any other text that is no value of the type raises
// EOrvoInformacaoInvalida naming the field (ACampo, or Nome when it is empty) and the text.
class TOrvoInformacao {
 public:
  std::string Nome;
  TOrvoInformacaoTipo Tipo = tiString;

  // Decimal digits of the float text ("150" is 1,50 with 2 digits); kept as its absolute value.
  int FloatDecimalDigits() const { return fFloatDecimalDigits; }
  void SetFloatDecimalDigits(int Value) { fFloatDecimalDigits = Value < 0 ? -Value : Value; }

  // The stored text unchanged.
  const std::string& AsString() const { return fInfo; }
  void SetAsString(std::string_view Value);
  // Bytes kept with "\x" escapes.
  std::string AsBinary() const;
  void SetAsBinary(std::string_view Value);
  // True only for the text "1"; written "1" or "0".
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  // Whole numbers; 0 is written as an empty text.
  int32_t AsInteger() const;
  void SetAsInteger(int32_t Value);
  int64_t AsInt64() const;
  void SetAsInt64(int64_t Value);
  // The text without "," and "." read as a number and divided by 10^FloatDecimalDigits.
  double AsFloat() const;
  // Value × 10^FloatDecimalDigits rounded half away from zero, in decimal with at least
  // 3 digits (1,5 → "150", 0,05 → "005", -0,05 → "-005"); empty for 0.
  void SetAsFloat(double Value);
  // DDMMYYYY (6 digits: DDMMYY in the current century); empty for the zero date.
  rtl::TDateTime AsDate() const;
  void SetAsDate(rtl::TDateTime Value);
  // HHNNSS; empty for zero.
  rtl::TDateTime AsTime() const;
  void SetAsTime(rtl::TDateTime Value);
  // DDMMHHNNSS in the current year; empty for zero.
  rtl::TDateTime AsTimeStamp() const;
  void SetAsTimeStamp(rtl::TDateTime Value);
  // YYYYMMDDHHNNSS; empty for zero.
  rtl::TDateTime AsTimeStampSQL() const;
  void SetAsTimeStampSQL(rtl::TDateTime Value);

  // Checked reads (see above). An integer is a sign and digits in the type's range; an amount
  // is a sign and digits, "," and "." (read as AsFloat reads them); a date, a time or a time
  // stamp is its digits in the form above, possibly with "/", "-", ".", ":" or blanks between
  // them, naming a real date and time; all its digits zero is the zero date.
  int32_t LerInteiro(std::string_view ACampo = {}) const;
  int64_t LerInt64(std::string_view ACampo = {}) const;
  double LerValor(std::string_view ACampo = {}) const;
  rtl::TDateTime LerData(std::string_view ACampo = {}) const;
  rtl::TDateTime LerHora(std::string_view ACampo = {}) const;
  rtl::TDateTime LerDataHora(std::string_view ACampo = {}) const;
  rtl::TDateTime LerDataHoraSQL(std::string_view ACampo = {}) const;

 private:
  [[noreturn]] void Invalido(std::string_view ACampo) const;
  // The digits of a date or time text; false when it holds anything but digits and separators.
  bool DigitosDeDataHora(std::string& digitos) const;

  void Store(std::string text, TOrvoInformacaoTipo tipo);

  std::string fInfo;
  int fFloatDecimalDigits = 2;
};

// The fields of one record, looked up by name without regard to case; owns its fields.
class TOrvoInformacoes : public TOrvoObjectList<TOrvoInformacao> {
 public:
  // A new field with the defaults, appended.
  TOrvoInformacao* New();
  // The field of that name (created when missing) with its value set as text (tiString).
  TOrvoInformacao* AddField(std::string_view AName, std::string_view AValue = {});
  // The first field of that name, or nullptr.
  TOrvoInformacao* FindFieldByName(std::string_view AName) const;
  bool FieldExists(std::string_view AName) const { return FindFieldByName(AName) != nullptr; }
  // The field, or std::runtime_error "Campo "<name>" não encontrado.".
  TOrvoInformacao* FieldByName(std::string_view AName) const;
  TOrvoInformacao* Fields(std::string_view AName) const { return FieldByName(AName); }
  TOrvoInformacao* operator[](std::string_view AName) const { return FieldByName(AName); }
  using TOrvoObjectList<TOrvoInformacao>::operator[];

  // "name=value" lines in list order, fields with an empty value left out; replaces the file.
  void SaveToFile(const std::string& AFileName) const;
  // Removes every field, then AddField for each line, split at its first "=".
  void LoadFromFile(const std::string& AFileName);
};

// ---- HTTP header lines -----------------------------------------------------------------

// The header lines of an HTTP request or reply, each "Name: value".
class THttpHeader : public rtl::TStringList {
 public:
  // Index of the first line that begins with the text (case-sensitive prefix, so "Content"
  // finds a Content-Type line); -1 when none.
  int GetHeaderIndex(std::string_view AHeader) const;
  // The value of the line GetHeaderIndex finds.
  std::string GetHeaderValue(std::string_view AHeader) const;
  // The trimmed text after the first ":" of the line; empty outside the list or without ":".
  std::string GetHeaderValue(int AIndex) const;
  // Replaces the first line beginning with the name by "name: value", or appends it;
  // returns its index.
  int AddHeader(std::string_view AHeader, std::string_view AValue);
};

}  // namespace orvo::foundation
