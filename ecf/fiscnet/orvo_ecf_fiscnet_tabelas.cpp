// ecf/fiscnet/orvo_ecf_fiscnet_tabelas.cpp — the FiscNET printer's tables: tax rates, payment
// methods, non-fiscal receipt types and managerial reports, loaded position by position, their
// day totals and counters, programming new entries, and the tax-rate codes of item sales.
#include <memory>

#include "ecf/ecf_tabelas.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "foundation/util_math.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

char PrimeiraMaiusculaFiscNET(const std::string& texto) {
  const std::string t = rtl::TrimLeft(texto);
  return t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
}

// The position of an entry to program: the number given, or -1 (the printer chooses) when none
// is given; a text that is no whole number is refused before anything is programmed.
int32_t PosicaoFiscNET(const std::string& Posicao) {
  return rtl::Trim(Posicao).empty() ? -1 : foundation::InteiroDoParametro(Posicao, "Posicao");
}

// The highest index of the day totals a base can take (indexes travel in two digits).
constexpr int32_t kUltimaBaseFiscNET = 98;

}  // namespace

bool TOrvoECFFiscNET::LerPosicaoFiscNET(const char* Comando, const char* Parametro, int Posicao,
                                         const char* ErroLivre) {
  fsFiscNETComando.SetNomeComando(Comando);
  fsFiscNETComando.AddParamInteger(Parametro, Posicao);
  try {
    EnviaComando("");
    return true;
  } catch (const std::exception& e) {
    if (std::string(e.what()).find(ErroLivre) != std::string::npos) return false;
    throw;
  }
}

int32_t TOrvoECFFiscNET::BaseTotalDiaFiscNET(int32_t& Base, const std::string& Registrador) {
  if (Base != 99) return Base;
  // The printer names no first index: indexes are tried from 00 while it answers 11017 (no
  // such total). The search ends at the last index a base can take, with the printer's error.
  for (int32_t i = 0;; ++i) {
    try {
      LerMoeda(Registrador + foundation::InteiroComZeros(i, 2) + "]");
      Base = i;
      return Base;
    } catch (const std::exception& e) {
      if (std::string(e.what()).find("11017") == std::string::npos || i >= kUltimaBaseFiscNET) throw;
    }
  }
}

// ---- Tax rates ----

void TOrvoECFFiscNET::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    for (int i = 0; i <= 15; ++i) {
      if (!LerPosicaoFiscNET("LeAliquota", "CodAliquotaProgramavel", i, "ErroCMDAliquotaNaoCarregada")) continue;
      const auto& r = fsFiscNETResposta.Params();
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = r.Values("CodAliquotaProgramavel");
      a->Aliquota = foundation::ConverterTextoEmFloat(r.Values("PercentualAliquota"));
      const char tipo = PrimeiraMaiusculaFiscNET(r.Values("AliquotaICMS"));
      a->SetTipo(tipo == 'F' || tipo == 'N' ? 'S' : 'T');
      FAliquotas->Add(a.release());
    }
  } catch (const std::exception& e) {
    // A table not read whole stays absent, so that its next use reads it again.
    GravaLog("   Tabela de alíquotas não carregada: " + std::string(e.what()), true);
    FAliquotas.reset();
  }
}

void TOrvoECFFiscNET::LerTotaisAliquota() {
  if (!FAliquotas) CarregaAliquotas();
  if (!FAliquotas) return;
  for (TOrvoECFAliquota* a : *FAliquotas) a->Total = LerMoeda("TotalDiaValorAliquota[" + rtl::Trim(a->Indice) + "]");
}

void TOrvoECFFiscNET::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  Tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
  if (Tipo != 'S' && Tipo != 'T') Tipo = 'T';
  fsFiscNETComando.SetNomeComando("DefineAliquota");
  fsFiscNETComando.AddParamBool("AliquotaICMS", Tipo == 'T');
  fsFiscNETComando.AddParamInteger("CodAliquotaProgramavel", PosicaoFiscNET(Posicao));
  fsFiscNETComando.AddParamString("DescricaoAliquota", std::string(Tipo == 'T' ? "ICMS: " : "ISS: ") +
                                                           TOrvoECFFiscNETComando::FormatarReal(Aliquota) + "%");
  fsFiscNETComando.AddParamDouble("PercentualAliquota", Aliquota);
  EnviaComando("");
  if (!FAliquotas) return;
  auto a = std::make_unique<TOrvoECFAliquota>();
  a->Indice = fsFiscNETResposta.Params().Values("CodAliquotaProgramavel");
  a->Aliquota = Aliquota;
  a->SetTipo(Tipo);
  FAliquotas->Add(a.release());
}

TOrvoECFAliquota* TOrvoECFFiscNET::AchaICMSAliquota(std::string& AliquotaICMS) {
  if (PrimeiraMaiusculaFiscNET(AliquotaICMS) == 'T') {
    int32_t n = 0;
    if (!rtl::TryStrToInt(AliquotaICMS.substr(1, 2), n))
      throw EOrvoECFCMDInvalido("Aliquota inválida: " + AliquotaICMS);
    AliquotaICMS = "T" + std::to_string(n);
  }
  TOrvoECFAliquota* achada = TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  // The untaxed totals have fixed codes on these printers.
  const std::string dois = rtl::Utf8UpperCase(AliquotaICMS.substr(0, 2));
  if (dois == "FS")
    AliquotaICMS = "-11";
  else if (dois == "NS")
    AliquotaICMS = "-13";
  else if (dois == "IS")
    AliquotaICMS = "-12";
  else {
    switch (PrimeiraMaiusculaFiscNET(AliquotaICMS)) {
      case 'F': AliquotaICMS = "-2"; break;
      case 'I': AliquotaICMS = "-3"; break;
      case 'N': AliquotaICMS = "-4"; break;
      default: break;
    }
  }
  return achada;
}

// ---- Payment methods ----

void TOrvoECFFiscNET::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  auto ler = [this](int i) {
    if (!LerPosicaoFiscNET("LeMeioPagamento", "CodMeioPagamentoProgram", i, "ErroCMDFormaPagamentoIndefinida"))
      return;
    const auto& r = fsFiscNETResposta.Params();
    auto f = std::make_unique<TOrvoECFFormaPagamento>();
    f->Indice = r.Values("CodMeioPagamentoProgram");
    f->Descricao = rtl::InputToUtf8(r.Values("NomeMeioPagamento"));
    const char v = PrimeiraMaiusculaFiscNET(r.Values("PermiteVinculado"));
    f->PermiteVinculado = v == 'T' || v == 'Y';
    FFormasPagamento->Add(f.release());
  };
  try {
    ler(-2);
    for (int i = 0; i <= 14; ++i) ler(i);
  } catch (const std::exception& e) {
    GravaLog("   Tabela de formas de pagamento não carregada: " + std::string(e.what()), true);
    FFormasPagamento.reset();
  }
}

void TOrvoECFFiscNET::LerTotaisFormaPagamento() {
  if (!FFormasPagamento) CarregaFormasPagamento();
  if (!FFormasPagamento) return;
  for (int p = 0; p < FFormasPagamento->Count(); ++p) {
    TOrvoECFFormaPagamento* f = (*FFormasPagamento)[p];
    if (p == 0) {
      f->Total = LerMoeda("TotalDiaDinheiro");
      continue;
    }
    const int32_t base = BaseTotalDiaFiscNET(fsBaseTotalDiaMeioPagamento, "TotalDiaMeioPagamento[");
    f->Total = LerMoeda("TotalDiaMeioPagamento[" + foundation::InteiroComZeros(base + p - 1, 2) + "]");
  }
}

void TOrvoECFFiscNET::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                              const std::string& Posicao) {
  fsFiscNETComando.SetNomeComando("DefineMeioPagamento");
  const int32_t pos = PosicaoFiscNET(Posicao);
  if (pos >= 0) fsFiscNETComando.AddParamInteger("CodMeioPagamentoProgram", pos);
  fsFiscNETComando.AddParamString("DescricaoMeioPagamento", rtl::Utf8Copy(Descricao, 1, 80));
  fsFiscNETComando.AddParamString("NomeMeioPagamento", rtl::Utf8Copy(Descricao, 1, 16));
  fsFiscNETComando.AddParamBool("PermiteVinculado", PermiteVinculado);
  EnviaComando("");
  if (!FFormasPagamento) return;
  auto f = std::make_unique<TOrvoECFFormaPagamento>();
  f->Indice = fsFiscNETResposta.Params().Values("CodMeioPagamentoProgram");
  f->Descricao = Descricao;
  f->PermiteVinculado = PermiteVinculado;
  FFormasPagamento->Add(f.release());
}

// ---- Non-fiscal receipt types ----

void TOrvoECFFiscNET::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  try {
    for (int i = 0; i <= 14; ++i) {
      if (!LerPosicaoFiscNET("LeNaoFiscal", "CodNaoFiscal", i, "ErroCMDNaoFiscalIndefinido")) continue;
      const auto& r = fsFiscNETResposta.Params();
      auto c = std::make_unique<TOrvoECFComprovanteNaoFiscal>();
      c->Indice = r.Values("CodNaoFiscal");
      c->Descricao = rtl::InputToUtf8(r.Values("NomeNaoFiscal"));
      FComprovantesNaoFiscais->Add(c.release());
    }
  } catch (const std::exception& e) {
    GravaLog("   Tabela de comprovantes não fiscais não carregada: " + std::string(e.what()), true);
    FComprovantesNaoFiscais.reset();
  }
}

void TOrvoECFFiscNET::LerTotaisComprovanteNaoFiscal() {
  if (!FComprovantesNaoFiscais) CarregaComprovantesNaoFiscais();
  if (!FComprovantesNaoFiscais) return;
  for (int j = 0; j < FComprovantesNaoFiscais->Count(); ++j) {
    TOrvoECFComprovanteNaoFiscal* c = (*FComprovantesNaoFiscais)[j];
    const std::string indice =
        foundation::InteiroComZeros(BaseTotalDiaFiscNET(fsBaseTotalDiaNaoFiscal, "TotalDiaNaoFiscal[") + j, 2);
    c->Total = LerMoeda("TotalDiaNaoFiscal[" + indice + "]");
    c->Contador = static_cast<int32_t>(LerInteiro("CON[" + indice + "]"));
  }
}

void TOrvoECFFiscNET::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                    const std::string& Posicao) {
  const char t = Tipo.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo[0])));
  fsFiscNETComando.SetNomeComando("DefineNaoFiscal");
  fsFiscNETComando.AddParamInteger("CodNaoFiscal", PosicaoFiscNET(Posicao));
  fsFiscNETComando.AddParamString("DescricaoNaoFiscal", Descricao);
  fsFiscNETComando.AddParamString("NomeNaoFiscal", Descricao);
  fsFiscNETComando.AddParamBool("TipoNaoFiscal", !(t == '-' || t == '0' || t == 'F'));
  EnviaComando("");
  if (!FComprovantesNaoFiscais) return;
  auto c = std::make_unique<TOrvoECFComprovanteNaoFiscal>();
  c->Indice = fsFiscNETResposta.Params().Values("CodNaoFiscal");
  c->Descricao = Descricao;
  FComprovantesNaoFiscais->Add(c.release());
}

// ---- Managerial reports ----

void TOrvoECFFiscNET::CarregaRelatoriosGerenciais() {
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  try {
    for (int i = 0; i <= 19; ++i) {
      if (!LerPosicaoFiscNET("LeGerencial", "CodGerencial", i, "ErroCMDGerencialNaoDefinido")) continue;
      const auto& r = fsFiscNETResposta.Params();
      auto g = std::make_unique<TOrvoECFRelatorioGerencial>();
      g->Indice = r.Values("CodGerencial");
      g->Descricao = rtl::InputToUtf8(r.Values("NomeGerencial"));
      FRelatoriosGerenciais->Add(g.release());
    }
  } catch (const std::exception& e) {
    GravaLog("   Tabela de relatórios gerenciais não carregada: " + std::string(e.what()), true);
    FRelatoriosGerenciais.reset();
  }
}

void TOrvoECFFiscNET::LerTotaisRelatoriosGerenciais() {
  if (!FRelatoriosGerenciais) CarregaRelatoriosGerenciais();
  if (!FRelatoriosGerenciais) return;
  for (TOrvoECFRelatorioGerencial* g : *FRelatoriosGerenciais)
    g->Contador = static_cast<int32_t>(LerInteiro("CER[" + g->Indice + "]"));
}

void TOrvoECFFiscNET::ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao) {
  fsFiscNETComando.SetNomeComando("DefineGerencial");
  const int32_t pos = PosicaoFiscNET(Posicao);
  if (pos >= 0) fsFiscNETComando.AddParamInteger("CodGerencial", pos);
  fsFiscNETComando.AddParamString("DescricaoGerencial", Descricao);
  fsFiscNETComando.AddParamString("NomeGerencial", Descricao);
  EnviaComando("");
  if (!FRelatoriosGerenciais) return;
  auto g = std::make_unique<TOrvoECFRelatorioGerencial>();
  g->Indice = fsFiscNETResposta.Params().Values("CodGerencial");
  g->Descricao = Descricao;
  FRelatoriosGerenciais->Add(g.release());
}

}  // namespace orvo::ecf
