// tef/tef_txt.h — the file exchange of the TEF-dial style managers: the request record and its
// lines, the file reply with its field mapping, the file-manager base and the thirteen simple
// file managers, which differ only in their folders, file names and program.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base.h"
#include "tef/tef_class.h"

namespace orvo::tef {

// The request being built; each property writes its line at once.
class TOrvoTEFDReq {
 public:
  TOrvoTEFDReq();
  void Clear();

  TOrvoTEFArquivo& Conteudo() { return fConteudo; }
  const TOrvoTEFArquivo& Conteudo() const { return fConteudo; }
  // Any other line (the text in Windows-1252 when the file is written).
  void GravaInformacao(int Identificacao, int Sequencia, std::string_view Informacao);

  const std::string& Header() const { return fHeader; }
  void SetHeader(std::string_view AValor);
  int32_t ID() const { return fID; }
  void SetID(int32_t AValor);
  const std::string& DocumentoVinculado() const { return fDocumentoVinculado; }
  void SetDocumentoVinculado(std::string_view AValor);
  double ValorTotal() const { return fValorTotal; }
  void SetValorTotal(double AValor);
  int32_t Moeda() const { return fMoeda; }
  void SetMoeda(int32_t AValor);
  void SetCMC7(std::string_view AValor);
  char TipoPessoa() const { return fTipoPessoa; }
  void SetTipoPessoa(char AValor);
  void SetDocumentoPessoa(std::string_view AValor);
  void SetDataCheque(rtl::TDateTime AValor);
  const std::string& Rede() const { return fRede; }
  void SetRede(std::string_view AValor);
  const std::string& NSU() const { return fNSU; }
  void SetNSU(std::string_view AValor);
  void SetCodigoAutorizacaoTransacao(std::string_view AValor);
  rtl::TDateTime DataHoraTransacaoComprovante() const { return fDataHoraTransacaoComprovante; }
  void SetDataHoraTransacaoComprovante(rtl::TDateTime AValor);
  const std::string& Finalizacao() const { return fFinalizacao; }
  void SetFinalizacao(std::string_view AValor);
  void SetBanco(std::string_view AValor);
  void SetAgencia(std::string_view AValor);
  void SetAgenciaDC(std::string_view AValor);
  void SetConta(std::string_view AValor);
  void SetContaDC(std::string_view AValor);
  void SetCheque(std::string_view AValor);
  void SetChequeDC(std::string_view AValor);

 private:
  void Texto(int Identificacao, std::string& AField, std::string_view AValor);

  std::string fAgencia, fAgenciaDC, fBanco, fCheque, fChequeDC, fCMC7, fCodigoAutorizacaoTransacao, fConta, fContaDC;
  TOrvoTEFArquivo fConteudo;
  rtl::TDateTime fDataCheque = 0, fDataHoraTransacaoComprovante = 0;
  std::string fDocumentoPessoa, fFinalizacao;
  foundation::TOrvoInformacao fInformacao;
  std::string fHeader;
  int32_t fID = 0, fMoeda = 0;
  std::string fNSU, fRede;
  char fTipoPessoa = 'F';
  double fValorTotal = 0;
  std::string fDocumentoVinculado;
};

// A receipt line as the managers quote it: one leading and one trailing double quote removed.
std::string SemAspas(std::string texto);
// Characters [inicio, inicio + n) of the text, counted from 1, as far as the text goes: a
// position past the end gives an empty text, never an error.
std::string Trecho(std::string_view texto, size_t inicio, size_t n = std::string_view::npos);

// The reply of the file managers.
class TOrvoTEFDRespTXT : public TOrvoTEFDResp {
 public:
  void ConteudoToProperty() override;
  // Approved when the trimmed status reads as the number 0, or is "P1" in any case.
  bool TransacaoAprovada() const override;
  bool TrailerOk() const { return !Trailer.empty(); }
};

class TOrvoTEFDClassTXT : public TOrvoTEFDClass {
 public:
  TOrvoTEFDClassTXT(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo, std::string AName);
};

// The files and program of one simple file manager.
struct TArquivosGerenciador {
  const char* ArqReq;
  const char* ArqResp;
  const char* ArqSTS;
  const char* ArqTemp;
  const char* GPExeName;
};

// A simple file manager: its type gives its name, files and program.
class TOrvoTEFDArquivos : public TOrvoTEFDClassTXT {
 public:
  TOrvoTEFDArquivos(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo);
};

class TOrvoTEFDDial : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDDial(TOrvoTEFD& AOwner);
};
class TOrvoTEFDDisc : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDDisc(TOrvoTEFD& AOwner);
};
class TOrvoTEFDHiper : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDHiper(TOrvoTEFD& AOwner);
};
class TOrvoTEFDGpu : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDGpu(TOrvoTEFD& AOwner);
};
// The program lives under the "Program Files" folder the environment names.
class TOrvoTEFDAuttar : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDAuttar(TOrvoTEFD& AOwner);
  // A CRT or CNF while payments are pending carries 099-000 = "1".
  void FinalizarRequisicao() override;
};
class TOrvoTEFDGoodCard : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDGoodCard(TOrvoTEFD& AOwner);
};
class TOrvoTEFDFoxWin : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDFoxWin(TOrvoTEFD& AOwner);
};
class TOrvoTEFDPetroCard : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDPetroCard(TOrvoTEFD& AOwner);
};
class TOrvoTEFDCrediShop : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDCrediShop(TOrvoTEFD& AOwner);
};
class TOrvoTEFDConvCard : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDConvCard(TOrvoTEFD& AOwner);
};
class TOrvoTEFDCliSitefModular : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDCliSitefModular(TOrvoTEFD& AOwner);
};
class TOrvoTEFDDirecao : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDDirecao(TOrvoTEFD& AOwner);
};
class TOrvoTEFDElgin : public TOrvoTEFDArquivos {
 public:
  explicit TOrvoTEFDElgin(TOrvoTEFD& AOwner);
  // An instant payment: the card payment's sequence with the header "PIX".
  bool PIX(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0);
};

// The Auttar program's path from the environment's "Program Files" folders.
std::string CaminhoAuttar();

}  // namespace orvo::tef
