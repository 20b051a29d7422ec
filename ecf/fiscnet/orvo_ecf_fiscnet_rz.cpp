// ecf/fiscnet/orvo_ecf_fiscnet_rz.cpp — the FiscNET printer's last reduction Z: the counters,
// emission time and gross sales read one by one, and the fixed-position text of register
// "DadosUltimaReducaoZ" in its two layouts (468 characters, or the longer one with the
// non-fiscal totals), decoded into the component's Z record.
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "ecf/ecf_dados_rz.h"
#include "ecf/ecf_utils.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// The field at a position counted from 1; empty past the end of the text.
std::string CampoRZFiscNET(const std::string& texto, size_t posicao, size_t largura) {
  if (posicao < 1 || posicao > texto.size()) return {};
  return texto.substr(posicao - 1, largura);
}

// A field of the Z text as digits, named `Nome`: `padrao` when blank (the printer's blanks, or
// past the end of a shorter text); anything else that is not digits is the reduction's error.
int64_t InteiroRZFiscNET(const std::string& campo, std::string_view Nome, int64_t padrao) {
  const std::string t = rtl::Trim(campo);
  if (!t.empty() && !foundation::ContemSoDigitos(t)) RespostaIlegivel(Nome, t);
  return InteiroDaResposta(t, Nome, padrao);
}

// Cents: the value in reais to two decimals; `padrao` cents when the field is blank.
double ValorRZFiscNET(const std::string& campo, std::string_view Nome, double padrao) {
  const std::string t = rtl::Trim(campo);
  const double centavos = t.empty() ? padrao : static_cast<double>(InteiroRZFiscNET(t, Nome, 0));
  return std::round(centavos) / 100.0;
}

int32_t ContadorRZFiscNET(const std::string& campo, std::string_view Nome, int32_t padrao) {
  return static_cast<int32_t>(InteiroRZFiscNET(campo, Nome, padrao));
}

// Day, month and two-digit year at `posicao`, read as a date; 0 when blank; anything else that
// is no date is the reduction's error.
TDateTime DataRZFiscNET(const std::string& texto, size_t posicao, std::string_view Nome) {
  const std::string d = CampoRZFiscNET(texto, posicao, 2) + "/" + CampoRZFiscNET(texto, posicao + 2, 2) + "/" +
                        CampoRZFiscNET(texto, posicao + 4, 2);
  if (rtl::Trim(CampoRZFiscNET(texto, posicao, 6)).empty()) return 0;
  // No two-digit year gives the day before the calendar's start: it marks a text that is no date.
  const TDateTime data = foundation::TextoParaDataHoraOuPadrao(d, "dd/mm/yy", -1);
  if (data == -1) RespostaIlegivel(Nome, d);
  return data;
}

}  // namespace

std::string TOrvoECFFiscNET::DadosUltimaReducaoZ() {
  return LerDadosRZOuLimpar(DadosReducaoZClass(), [this] { return LerDadosUltimaReducaoZ(); });
}

std::string TOrvoECFFiscNET::LerDadosUltimaReducaoZ() {
  PrepararDadosRZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  if (!FAliquotas) CarregaAliquotas();
  if (!FComprovantesNaoFiscais) CarregaComprovantesNaoFiscais();

  // A figure the printer does not give is not informed; one it gives that does not read is an
  // error.
  auto contador = [](auto&& ler, const char* nome) -> int32_t {
    std::string texto;
    try {
      texto = ler();
    } catch (const EOrvoECFRespostaIlegivel&) {
      throw;
    } catch (const std::exception&) {
      return -1;
    }
    return static_cast<int32_t>(InteiroDaResposta(texto, nome, std::nullopt));
  };
  TDateTime emissao = 0;
  double vendaBruta = -1;
  const int32_t crz = contador([this] { return NumCRZ(); }, "CRZ");
  const int32_t cro = contador([this] { return NumCRO(); }, "CRO");
  try {
    emissao = DataHoraUltimaReducaoZ();
  } catch (const EOrvoECFRespostaIlegivel&) {
    throw;
  } catch (const std::exception&) {
    emissao = 0;
  }
  try {
    vendaBruta = LerMoeda("VendaBrutaReducao[" + std::to_string(crz) + "]");
  } catch (const EOrvoECFRespostaIlegivel&) {
    throw;
  } catch (const std::exception&) {
    vendaBruta = -1;
  }
  const std::string texto = LerTexto("DadosUltimaReducaoZ");
  rz.DataHoraEmissao = emissao;
  rz.CRO = cro;
  rz.CRZ = crz;
  rz.ValorVendaBruta = vendaBruta;

  auto valor = [&texto](size_t posicao, const char* nome, size_t largura = 14) {
    return ValorRZFiscNET(CampoRZFiscNET(texto, posicao, largura), nome, -1);
  };
  auto total = [&texto](size_t posicao, const std::string& nome) {
    return ValorRZFiscNET(CampoRZFiscNET(texto, posicao, 14), nome, 0);
  };
  rz.ValorGrandeTotal = valor(3, "GrandeTotal", 18);
  rz.CancelamentoICMS = valor(21, "CancelamentoICMS");
  rz.DescontoICMS = valor(35, "DescontoICMS");

  if (rtl::Trim(texto).size() == 468) {
    rz.AcrescimoICMS = valor(63, "AcrescimoICMS");
    rz.ValorVendaBruta = valor(77, "VendaBruta");
    if (FAliquotas)
      for (int i = 0; i < FAliquotas->Count(); ++i) {
        auto a = std::make_unique<TOrvoECFAliquota>();
        a->Assign(*(*FAliquotas)[i]);
        a->Total = total(155 + 14 * static_cast<size_t>(i), "Total " + a->Indice);
        rz.AdicionaAliquota(a.release());
      }
    rz.SubstituicaoTributariaICMS = valor(395, "SubstituicaoTributariaICMS");
    rz.IsentoICMS = valor(409, "IsentoICMS");
    rz.NaoTributadoICMS = valor(423, "NaoTributadoICMS");
    rz.COO = ContadorRZFiscNET(CampoRZFiscNET(texto, 451, 6), "COO", -1);
    const TDateTime data = DataRZFiscNET(texto, 463, "DataDoMovimento");
    rz.DataHoraEmissao = data;
    rz.SetDataDoMovimento(data);
    rz.VendaLiquida = rz.ValorVendaBruta - rz.DescontoICMS - rz.CancelamentoICMS;
    rz.TotalISSQN = 0;
  } else {
    if (FAliquotas)
      for (int i = 0; i < FAliquotas->Count(); ++i) {
        auto a = std::make_unique<TOrvoECFAliquota>();
        a->Assign(*(*FAliquotas)[i]);
        int32_t k = i;
        if (!rtl::TryStrToInt(rtl::Trim(a->Indice), k)) k = i;
        a->Total = k >= 0 && k < 16 ? total(113 + 14 * static_cast<size_t>(k), "Total " + a->Indice) : 0;
        rz.AdicionaAliquota(a.release());
      }
    rz.SubstituicaoTributariaICMS = valor(337, "SubstituicaoTributariaICMS");
    rz.IsentoICMS = valor(351, "IsentoICMS");
    rz.NaoTributadoICMS = valor(365, "NaoTributadoICMS");
    if (FComprovantesNaoFiscais)
      for (int j = 0; j < FComprovantesNaoFiscais->Count() && j < 9; ++j) {
        auto* c = rz.TotalizadoresNaoFiscais.New();
        c->Assign(*(*FComprovantesNaoFiscais)[j]);
        c->Total = total(407 + 14 * static_cast<size_t>(j), "Total " + c->Indice);
        c->Contador =
            ContadorRZFiscNET(CampoRZFiscNET(texto, 533 + 4 * static_cast<size_t>(j), 4), "Contador " + c->Indice, 0);
      }
    if (texto.size() > 569) rz.COO = ContadorRZFiscNET(CampoRZFiscNET(texto, 569, 6), "COO", 0);
    if (texto.size() > 587) rz.SetDataDoMovimento(DataRZFiscNET(texto, 583, "DataDoMovimento"));
    if (texto.size() > 589) rz.AcrescimoICMS = valor(589, "AcrescimoICMS");
  }
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

}  // namespace orvo::ecf
