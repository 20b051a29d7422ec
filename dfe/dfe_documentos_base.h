// dfe/dfe_documentos_base.h — what the NF-e, CT-e and MDF-e document lists do alike: the owning
// list of the family's documents (each made for its list), the form read into a new document that
// leaves nothing behind when it fails, the signature and business-rule checks over every document
// with their findings gathered, and the saving of every document under one folder and name. The
// family's list and document types come in as template parameters, so this layer names no
// family; each list keeps its own loading, printing and texts.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "foundation/util_filesio.h"

namespace orvo::dfe {

// The original text stored declaring UTF-8, and the signed text made the same text when it
// carries a signature ("<signature" in any case), else emptied.
void GuardarXMLOriginal(const std::string& AValue, std::string& AOriginal, std::string& AAssinado);

// The texts and findings every family's document keeps: the last generated or loaded XML, the
// signed XML (TDocumento::Assinar signs when it is still empty), the file it came from or went
// to, and the alerts and errors of its last checks.
template <class TDocumento>
class TDocumentoDFeComum {
 public:
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // Stored declaring UTF-8; the signed text becomes the same text when it carries a signature.
  void SetXMLOriginal(const std::string& AValue) { GuardarXMLOriginal(AValue, FXMLOriginal, FXMLAssinado); }
  // Signs first when still empty.
  const std::string& XMLAssinado() {
    if (FXMLAssinado.empty()) static_cast<TDocumento*>(this)->Assinar();
    return FXMLAssinado;
  }
  const std::string& NomeArq() const { return FNomeArq; }
  void SetNomeArq(const std::string& AValue) { FNomeArq = AValue; }
  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

 protected:
  TDocumentoDFeComum() = default;
  ~TDocumentoDFeComum() = default;
  TDocumentoDFeComum(const TDocumentoDFeComum&) = delete;
  TDocumentoDFeComum& operator=(const TDocumentoDFeComum&) = delete;

  std::string FXMLAssinado;
  std::string FXMLOriginal;
  std::string FAlertas;
  std::string FErroValidacao;
  std::string FErroValidacaoCompleto;
  std::string FErroRegrasdeNegocios;
  std::string FNomeArq;
};

// TDocumento is made with its list (`TDocumento(TLista&)`) and answers VerificarAssinatura,
// ErroValidacao, ValidarRegrasdeNegocios, ErroRegrasdeNegocios and GravarXML(nome, pasta).
template <class TDocumento, class TLista>
class TListaDocumentosDFe {
 public:
  TListaDocumentosDFe(const TListaDocumentosDFe&) = delete;
  TListaDocumentosDFe& operator=(const TListaDocumentosDFe&) = delete;

  int Count() const { return FItens.Count(); }
  TDocumento* Items(int Index) const { return FItens.Items(Index); }
  TDocumento* operator[](int Index) const { return FItens.Items(Index); }
  TDocumento* Add() {
    auto item = std::make_unique<TDocumento>(static_cast<TLista&>(*this));
    TDocumento* novo = item.get();
    FItens.Add(std::move(item));
    return novo;
  }
  TDocumento* Insert(int Index) {
    auto item = std::make_unique<TDocumento>(static_cast<TLista&>(*this));
    TDocumento* novo = item.get();
    FItens.Insert(Index, std::move(item));
    return novo;
  }
  void Delete(int Index) { FItens.Delete(Index); }
  void Clear() { FItens.Clear(); }

  // Runs a load that replaces the list's documents. When it raises, answers false or leaves the
  // list empty, the documents held before are put back: a load that fails never discards the
  // document loaded before it. What the load answered; its exception passed on.
  bool CarregarOuManter(const std::function<bool()>& carregar) {
    std::vector<std::unique_ptr<TDocumento>> anteriores;
    while (Count() > 0) {
      std::unique_ptr<TDocumento> doc = FItens.Extract(FItens.Items(0));
      if (doc) anteriores.push_back(std::move(doc));
    }
    const auto restaurar = [&] {
      FItens.Clear();
      for (auto& doc : anteriores) FItens.Add(std::move(doc));
    };
    bool carregou = false;
    try {
      carregou = carregar();
    } catch (...) {
      restaurar();
      throw;
    }
    if (!carregou || Count() == 0) restaurar();
    return carregou;
  }

 protected:
  TListaDocumentosDFe() = default;
  ~TListaDocumentosDFe() = default;

  // Adds a document, fills it with Ler and, when Ler raises, takes it out again before passing
  // the error on; true when the list is not empty afterwards.
  bool AdicionarLida(const std::function<void(TDocumento&)>& Ler) {
    const int indice = Count();
    TDocumento* doc = Add();
    try {
      Ler(*doc);
    } catch (...) {
      // A form that fails half way leaves no half-filled document behind to be signed and sent.
      Delete(indice);
      throw;
    }
    return Count() > 0;
  }

  // True when every document's signature checks; each failure's text and a line break in
  // Erros. An empty list fails with the text `SemDocumentos` gives.
  bool ConferirAssinaturas(std::string& Erros, const std::function<std::string()>& SemDocumentos) {
    Erros.clear();
    if (Count() == 0) {
      Erros = SemDocumentos();
      return false;
    }
    bool todos = true;
    for (TDocumento* doc : FItens)
      if (!doc->VerificarAssinatura()) {
        todos = false;
        Erros += doc->ErroValidacao() + "\r\n";
      }
    return todos;
  }

  // True when every document passes the business rules; each failing document's findings and a
  // line break in Erros (with `CadaTextoUmaVez`, a text already there is not added again:
  // documents of one batch often fail the same way).
  bool ConferirRegras(std::string& Erros, bool CadaTextoUmaVez) {
    Erros.clear();
    bool todos = true;
    for (TDocumento* doc : FItens)
      if (!doc->ValidarRegrasdeNegocios()) {
        todos = false;
        if (CadaTextoUmaVez && Erros.find(doc->ErroRegrasdeNegocios()) != std::string::npos) continue;
        Erros += doc->ErroRegrasdeNegocios() + "\r\n";
      }
    return todos;
  }

  // Saves each document into the folder and under the name of the argument (each document's
  // default name for an empty name part); true while every save succeeds.
  bool GravarCadaXML(const std::string& APathNomeArquivo) {
    std::string pasta, nome, extensao;
    foundation::SepararCaminhoDoArquivo(APathNomeArquivo, pasta, nome, extensao);
    bool ok = true;
    for (int i = 0; i < Count() && ok; ++i) ok = Items(i)->GravarXML(nome + extensao, pasta);
    return ok;
  }

  foundation::TOrvoObjectList<TDocumento> FItens;
};

}  // namespace orvo::dfe
