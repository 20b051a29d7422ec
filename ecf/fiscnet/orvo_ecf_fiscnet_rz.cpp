// ecf/fiscnet/orvo_ecf_fiscnet_rz.cpp — the FiscNET printer's last reduction Z: the counters,
// emission time and gross sales read one by one, and the fixed-position text of register
// "DadosUltimaReducaoZ" in its two layouts (468 characters, or the longer one with the
// non-fiscal totals), decoded into the component's Z record.
#include <cmath>
#include <memory>

#include "ecf/ecf_dados_rz.h"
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

bool InteiroRZFiscNET(const std::string& campo, int64_t& valor) {
  const std::string t = rtl::Trim(campo);
  return foundation::ContemSoDigitos(t) && t.size() <= 18 && rtl::TryStrToInt64(t, valor);
}

// Cents: the value in reais to two decimals; `padrao` cents when the field is not a number.
double ValorRZFiscNET(const std::string& campo, double padrao) {
  int64_t n = 0;
  const double centavos = InteiroRZFiscNET(campo, n) ? static_cast<double>(n) : padrao;
  return std::round(centavos) / 100.0;
}

int32_t ContadorRZFiscNET(const std::string& campo, int32_t padrao) {
  int64_t n = 0;
  return InteiroRZFiscNET(campo, n) ? static_cast<int32_t>(n) : padrao;
}

// Day, month and two-digit year at `posicao`, read as a date; 0 when they are not one.
TDateTime DataRZFiscNET(const std::string& texto, size_t posicao) {
  const std::string d = CampoRZFiscNET(texto, posicao, 2) + "/" + CampoRZFiscNET(texto, posicao + 2, 2) + "/" +
                        CampoRZFiscNET(texto, posicao + 4, 2);
  return foundation::TextoParaDataHoraOuPadrao(d, "dd/mm/yy", 0);
}

}  // namespace

std::string TOrvoECFFiscNET::DadosUltimaReducaoZ() {
  PrepararDadosRZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  if (!FAliquotas) CarregaAliquotas();
  if (!FComprovantesNaoFiscais) CarregaComprovantesNaoFiscais();

  auto numero = [](const std::string& texto) {
    int32_t n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
  };
  int32_t crz = -1, cro = -1;
  TDateTime emissao = 0;
  double vendaBruta = -1;
  try {
    crz = numero(NumCRZ());
  } catch (const std::exception&) {
    crz = -1;
  }
  try {
    cro = numero(NumCRO());
  } catch (const std::exception&) {
    cro = -1;
  }
  try {
    emissao = DataHoraUltimaReducaoZ();
  } catch (const std::exception&) {
    emissao = 0;
  }
  try {
    vendaBruta = LerMoeda("VendaBrutaReducao[" + std::to_string(crz) + "]");
  } catch (const std::exception&) {
    vendaBruta = -1;
  }
  const std::string texto = LerTexto("DadosUltimaReducaoZ");
  rz.DataHoraEmissao = emissao;
  rz.CRO = cro;
  rz.CRZ = crz;
  rz.ValorVendaBruta = vendaBruta;

  auto valor = [&texto](size_t posicao, size_t largura = 14) {
    return ValorRZFiscNET(CampoRZFiscNET(texto, posicao, largura), -1);
  };
  auto total = [&texto](size_t posicao) { return ValorRZFiscNET(CampoRZFiscNET(texto, posicao, 14), 0); };
  rz.ValorGrandeTotal = valor(3, 18);
  rz.CancelamentoICMS = valor(21);
  rz.DescontoICMS = valor(35);

  if (rtl::Trim(texto).size() == 468) {
    rz.AcrescimoICMS = valor(63);
    rz.ValorVendaBruta = valor(77);
    if (FAliquotas)
      for (int i = 0; i < FAliquotas->Count(); ++i) {
        auto a = std::make_unique<TOrvoECFAliquota>();
        a->Assign(*(*FAliquotas)[i]);
        a->Total = total(155 + 14 * static_cast<size_t>(i));
        rz.AdicionaAliquota(a.release());
      }
    rz.SubstituicaoTributariaICMS = valor(395);
    rz.IsentoICMS = valor(409);
    rz.NaoTributadoICMS = valor(423);
    rz.COO = ContadorRZFiscNET(CampoRZFiscNET(texto, 451, 6), -1);
    const TDateTime data = DataRZFiscNET(texto, 463);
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
        a->Total = k >= 0 && k < 16 ? total(113 + 14 * static_cast<size_t>(k)) : 0;
        rz.AdicionaAliquota(a.release());
      }
    rz.SubstituicaoTributariaICMS = valor(337);
    rz.IsentoICMS = valor(351);
    rz.NaoTributadoICMS = valor(365);
    if (FComprovantesNaoFiscais)
      for (int j = 0; j < FComprovantesNaoFiscais->Count() && j < 9; ++j) {
        auto* c = rz.TotalizadoresNaoFiscais.New();
        c->Assign(*(*FComprovantesNaoFiscais)[j]);
        c->Total = total(407 + 14 * static_cast<size_t>(j));
        c->Contador = ContadorRZFiscNET(CampoRZFiscNET(texto, 533 + 4 * static_cast<size_t>(j), 4), 0);
      }
    if (texto.size() > 569) rz.COO = ContadorRZFiscNET(CampoRZFiscNET(texto, 569, 6), 0);
    if (texto.size() > 587) rz.SetDataDoMovimento(DataRZFiscNET(texto, 583));
    if (texto.size() > 589) rz.AcrescimoICMS = valor(589);
  }
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

}  // namespace orvo::ecf
