// ecf/fiscnet/orvo_ecf_fiscnet_documentos.cpp — the FiscNET document operations: the fiscal
// coupon with its item retries, the cancel that reverses linked vouchers first, non-fiscal
// receipts, linked vouchers, managerial reports in blocks, and the program's identification
// printed before each coupon closes.
#include <algorithm>
#include "ecf/ecf_utils.h"

#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

bool ContemDocFiscNET(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// A code given as text read as an integer; the conversion's error when it is not one.
int64_t CodigoDocFiscNET(const std::string& texto) {
  int64_t n = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(texto), n)) throw rtl::EConvertError("'" + texto + "' is not a valid integer value");
  return n;
}

// A number the caller gives as text: 0 when blank; any other text that is no whole number is
// refused before the command goes to the printer.
int64_t CodigoOuZeroFiscNET(const std::string& texto, std::string_view Nome) {
  return rtl::Trim(texto).empty() ? 0 : foundation::Inteiro64DoParametro(texto, Nome);
}

// Blocks of report text: at most 492 bytes, ended at the last line feed within them.
constexpr size_t kBlocoFiscNET = 492;

}  // namespace

void TOrvoECFFiscNET::AddConsumidorFiscNET(const std::string& Documento, const std::string& Nome,
                                            const std::string& Endereco) {
  fsFiscNETComando.AddParamString("IdConsumidor", rtl::Utf8Copy(Documento, 1, 29));
  fsFiscNETComando.AddParamString("NomeConsumidor", rtl::Utf8Copy(Nome, 1, 30));
  fsFiscNETComando.AddParamString("EnderecoConsumidor", rtl::Utf8Copy(Endereco, 1, 80));
}

void TOrvoECFFiscNET::EncerraDocumentoFiscNET(int32_t TimeOutComando) {
  fsFiscNETComando.SetNomeComando("EncerraDocumento");
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.TimeOut = TimeOutComando;
  EnviaComando("");
}

void TOrvoECFFiscNET::EstornaCreditoDebitoFiscNET(int64_t COO) {
  fsFiscNETComando.SetNomeComando("EstornaCreditoDebito");
  fsFiscNETComando.AddParamInteger("COO", COO);
  EnviaComando("");
}

int64_t TOrvoECFFiscNET::NumCupomFiscNET() { return InteiroDaResposta(NumCupom(), "COO"); }

// ---- The fiscal coupon ----

void TOrvoECFFiscNET::AbreCupom() {
  fsFiscNETComando.SetNomeComando("AbreCupomFiscal");
  AddConsumidorFiscNET(Consumidor().Documento(), Consumidor().Nome(), Consumidor().Endereco());
  fsFiscNETComando.TimeOut = 10;
  EnviaComando("");
  Consumidor().SetEnviado(true);
  fsEmPagamento = false;
}

void TOrvoECFFiscNET::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                double ValorDescontoAcrescimo, const std::string& Unidade,
                                const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                int32_t CodDepartamento) {
  int64_t aliquota = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(AliquotaECF), aliquota))
    throw EOrvoECFCMDInvalido("Aliquota Inválida: " + AliquotaECF);
  int32_t departamento = CodDepartamento;
  // A printer that truncates rounds the item when it goes to department 1.
  if (departamento == -1 && ArredondaItemMFD && !Arredonda()) departamento = 1;

  fsFiscNETComando.SetNomeComando(fsComandoVendeItem.empty() ? "VendeItem" : fsComandoVendeItem);
  if (departamento != -1) fsFiscNETComando.AddParamInteger("CodDepartamento", departamento);
  fsFiscNETComando.AddParamInteger("CodAliquota", aliquota);
  fsFiscNETComando.AddParamString("CodProduto", rtl::Utf8Copy(Codigo, 1, 48));
  fsFiscNETComando.AddParamString("NomeProduto", rtl::Utf8Copy(Descricao, 1, 200));
  fsFiscNETComando.AddParamDouble("PrecoUnitario", ValorUnitario);
  fsFiscNETComando.AddParamDouble("Quantidade", Qtd);
  fsFiscNETComando.AddParamString("Unidade", foundation::CompletarADireita(rtl::Utf8Copy(Unidade, 1, 2), 2));
  try {
    EnviaComando("");
  } catch (const EOrvoECFErro& e) {
    const std::string erro = e.what();
    // Only a department this sale chose is given up: resending what was refused would loop.
    if (ContemDocFiscNET(erro, "8031") && CodDepartamento == -1 && departamento != -1) {
      ArredondaItemMFD = false;
      VendeItem(Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
                TipoDescontoAcrescimo, DescontoAcrescimo, CodDepartamento);
      return;
    }
    if (ContemDocFiscNET(erro, "ComandoInexistente") && fsComandoVendeItem.empty()) {
      fsComandoVendeItem = "VendaDeItem";
      VendeItem(Codigo, Descricao, AliquotaECF, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
                TipoDescontoAcrescimo, DescontoAcrescimo, -1);
      return;
    }
    throw;
  }
  if (ValorDescontoAcrescimo > 0)
    DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo, 0);
  fsEmPagamento = false;
}

void TOrvoECFFiscNET::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo,
                                                    const std::string& DescontoAcrescimo,
                                                    const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  const double valor = DescontoAcrescimo == "D" ? -ValorDescontoAcrescimo : ValorDescontoAcrescimo;
  fsFiscNETComando.SetNomeComando("AcresceItemFiscal");
  fsFiscNETComando.AddParamBool("Cancelar", false);
  if (NumItem > 0) fsFiscNETComando.AddParamInteger("NumItem", NumItem);
  fsFiscNETComando.AddParamDouble(TipoDescontoAcrescimo == "%" ? "ValorPercentual" : "ValorAcrescimo", valor);
  EnviaComando("");
}

void TOrvoECFFiscNET::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string&) {
  fsFiscNETComando.SetNomeComando("AcresceItemFiscal");
  fsFiscNETComando.AddParamBool("Cancelar", true);
  if (NumItem > 0) fsFiscNETComando.AddParamInteger("NumItem", NumItem);
  EnviaComando("");
}

void TOrvoECFFiscNET::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo != 0) {
    fsFiscNETComando.SetNomeComando("AcresceSubtotal");
    fsFiscNETComando.AddParamBool("Cancelar", false);
    fsFiscNETComando.AddParamDouble("ValorAcrescimo", DescontoAcrescimo);
    EnviaComando("");
  }
  fsEmPagamento = true;
}

void TOrvoECFFiscNET::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                      bool, int32_t) {
  const int64_t codigo = CodigoDocFiscNET(CodFormaPagto);
  fsFiscNETComando.SetNomeComando("PagaCupom");
  fsFiscNETComando.AddParamInteger("CodMeioPagamento", codigo);
  fsFiscNETComando.AddParamString("TextoAdicional", Observacao);
  fsFiscNETComando.AddParamDouble("Valor", Valor);
  EnviaComando("");
}

void TOrvoECFFiscNET::FechaCupom(const std::string& Observacao, int32_t) {
  std::string obs = Observacao;
  // The program's identification goes on every coupon, once.
  if (!fsPAF.empty() && obs.find(fsPAF) == std::string::npos)
    obs = FatiarEmLinhasECF(obs.empty() ? fsPAF : fsPAF + "\n" + obs, Colunas, NumMaxLinhasRodape);
  if (!obs.empty()) {
    fsFiscNETComando.SetNomeComando("ImprimeTexto");
    fsFiscNETComando.AddParamString("TextoLivre", obs);
    EnviaComando("");
  }
  if (!Consumidor().Enviado()) {
    try {
      fsFiscNETComando.SetNomeComando("IdentificaConsumidor");
      AddConsumidorFiscNET(Consumidor().Documento(), Consumidor().Nome(), Consumidor().Endereco());
      EnviaComando("");
      Consumidor().SetEnviado(true);
    } catch (const std::exception& e) {
      // The coupon closes without the consumer rather than stay open.
      GravaLog("   Consumidor não identificado: " + std::string(e.what()), true);
    }
  }
  EncerraDocumentoFiscNET(5);
  fsEmPagamento = false;
}

void TOrvoECFFiscNET::CancelaCupom(int32_t) {
  auto cancela = [this] {
    fsFiscNETComando.SetNomeComando("CancelaCupom");
    fsFiscNETComando.AddParamString("Operador", Operador);
    fsFiscNETComando.TimeOut = 30;
    EnviaComando("");
  };
  try {
    cancela();
  } catch (const EOrvoECFErro& e) {
    std::string erro = e.what();
    int64_t coo = NumCupomFiscNET();
    // Linked vouchers hold the coupon: each is reversed, from the last COO down, and the cancel
    // tried again; below COO 1 there is nothing left to reverse and the printer's error stands.
    while ((ContemDocFiscNET(erro, "8000") || ContemDocFiscNET(erro, "8086")) && coo >= 1) {
      erro.clear();
      try {
        EstornaCreditoDebitoFiscNET(coo);
        --coo;
        EncerraDocumentoFiscNET(0);
        cancela();
      } catch (const EOrvoECFErro& e2) {
        erro = e2.what();
      }
    }
    if (!erro.empty()) throw EOrvoECFErro(erro);
  }
  fsEmPagamento = false;
  FechaRelatorio();
}

void TOrvoECFFiscNET::CancelaItemVendido(int32_t NumItem) {
  fsFiscNETComando.SetNomeComando("CancelaItemFiscal");
  fsFiscNETComando.AddParamInteger("NumItem", NumItem);
  EnviaComando("");
}

// ---- Non-fiscal receipts and linked vouchers ----

void TOrvoECFFiscNET::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                        const std::string& Obs, int32_t) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) {
    TOrvoECFClass::NaoFiscalCompleto(CodCNF, Valor, CodFormaPagto, Obs);
    return;
  }
  ecf->AbreNaoFiscal("", "", "");
  try {
    ecf->RegistraItemNaoFiscal(CodCNF, Valor, "");
    try {
      ecf->SubtotalizaNaoFiscal(0, "");
      ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor, "", false);
    } catch (const std::exception& e) {
      GravaLog("   " + std::string(e.what()), true);
    }
    try {
      ecf->FechaNaoFiscal(Obs);
    } catch (const std::exception&) {
      ecf->FechaNaoFiscal("");
    }
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception& e) {
      GravaLog("   " + std::string(e.what()), true);
    }
    throw;
  }
}

void TOrvoECFFiscNET::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                                    const std::string& Endereco) {
  fsFiscNETComando.SetNomeComando("AbreCupomNaoFiscal");
  AddConsumidorFiscNET(CPF_CNPJ, Nome, Endereco);
  fsFiscNETComando.TimeOut = 5;
  EnviaComando("");
}

void TOrvoECFFiscNET::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  const int64_t codigo = CodigoDocFiscNET(CodCNF);
  fsFiscNETComando.SetNomeComando("EmiteItemNaoFiscal");
  fsFiscNETComando.AddParamInteger("CodNaoFiscal", codigo);
  fsFiscNETComando.AddParamDouble("Valor", Valor);
  fsFiscNETComando.TimeOut = 5;
  EnviaComando("");
}

int32_t TOrvoECFFiscNET::EstornaCCD(bool Todos) {
  if (TipoUltimoDocumento() != devices::docCCD) return 0;
  int64_t coo = NumCupomFiscNET();
  bool parar = !Todos;
  int32_t estornados = 0;
  // Downwards from the current COO; the printer's refusal of a COO, or COO 1, ends it.
  do {
    try {
      EstornaCreditoDebitoFiscNET(coo);
      EncerraDocumentoFiscNET(0);
      --coo;
      ++estornados;
    } catch (const EOrvoECFErro& e) {
      if (!ContemDocFiscNET(e.what(), "ErroCMDCOOInvalido")) throw;
      parar = true;
    }
  } while (!parar && coo >= 1);
  return estornados;
}

void TOrvoECFFiscNET::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                         const std::string&, double Valor) {
  if (!AchaFPGIndice(CodFormaPagto))
    throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  const int64_t meio = CodigoOuZeroFiscNET(CodFormaPagto, "CodFormaPagto");
  const int64_t coo = CodigoOuZeroFiscNET(COO, "COO");
  fsFiscNETComando.SetNomeComando("AbreCreditoDebito");
  fsFiscNETComando.AddParamInteger("CodMeioPagamento", meio);
  fsFiscNETComando.AddParamInteger("COO", coo);
  fsFiscNETComando.AddParamDouble("Valor", Valor);
  fsFiscNETComando.TimeOut = 5;
  EnviaComando("");
}

void TOrvoECFFiscNET::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha, 0); }

// ---- Managerial reports ----

void TOrvoECFFiscNET::AbreRelatorioGerencial(int32_t Indice) {
  if (Indice == 0) {
    try {
      fsFiscNETComando.SetNomeComando("LeGerencial");
      fsFiscNETComando.AddParamInteger("CodGerencial", 0);
      EnviaComando("");
    } catch (const std::exception&) {
      // A printer without report 0 gets it programmed under the usual name.
      fsFiscNETComando.SetNomeComando("DefineGerencial");
      fsFiscNETComando.AddParamInteger("CodGerencial", 0);
      fsFiscNETComando.AddParamString("DescricaoGerencial", "Relatorio Gerencial");
      fsFiscNETComando.AddParamString("NomeGerencial", "Relatorio Gerencial");
      EnviaComando("");
    }
  }
  fsFiscNETComando.SetNomeComando("AbreGerencial");
  fsFiscNETComando.AddParamInteger("CodGerencial", Indice);
  fsFiscNETComando.TimeOut = 5;
  EnviaComando("");
}

void TOrvoECFFiscNET::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  // Blocks are cut on the bytes the printer receives.
  std::string texto = FatiarEmLinhasECF(Linha, Colunas);
  const auto colunas = static_cast<size_t>(std::max(Colunas, 1));
  while (!texto.empty()) {
    size_t n = texto.size();
    if (n > kBlocoFiscNET) {
      const size_t lf = texto.rfind('\n', kBlocoFiscNET - 1);
      n = lf == std::string::npos ? 0 : lf + 1;
    }
    if (n == 0) n = std::min(colunas, texto.size());
    const std::string bloco = texto.substr(0, n);
    const auto t = static_cast<int32_t>(std::count(bloco.begin(), bloco.end(), '\n') / 4);
    AguardaImpressao = t > 3;
    fsFiscNETComando.SetNomeComando("ImprimeTexto");
    fsFiscNETComando.AddParamString("TextoLivre", rtl::Cp1252ToUtf8(bloco));
    fsFiscNETComando.TimeOut = t;
    EnviaComando("");
    if (n == colunas && bloco.back() != '\n' && n < texto.size() && texto[n] == '\n') ++n;
    texto.erase(0, n);
  }
}

void TOrvoECFFiscNET::FechaRelatorio() {
  if (Estado() == devices::estRelatorio) EncerraDocumentoFiscNET(5);
}

void TOrvoECFFiscNET::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  fsPAF = rtl::Trim(MD5 + "\n" + NomeVersao);
  fsFiscNETComando.SetNomeComando("EscreveTexto");
  fsFiscNETComando.AddParamString("NomeTexto", "TextoLivre");
  fsFiscNETComando.AddParamString("ValorTexto", fsPAF);
  EnviaComando("");
}

}  // namespace orvo::ecf
