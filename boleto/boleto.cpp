// boleto/boleto.cpp — the bank-slip component.
#include "boleto/boleto.h"

#include <cmath>

#include "boleto/boleto_texto.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// Printed texts are Brazilian whatever the host's locale: "R$ 1.234,56", dd/mm/yyyy.
const rtl::TFormatSettings& br() { return rtl::BrazilianFormatSettings(); }

std::string reais(double valor, std::string_view mascara = "R$ #,##0.00") {
  return rtl::FormatFloat(mascara, valor, br());
}

std::string data_br(TDateTime data) { return rtl::FormatDateTime("dd/mm/yyyy", data, br()); }


bool desconto_percentual(TOrvoTipoDesconto tipo) {
  return tipo == tdPercentualAteDataInformada || tipo == tdPercentualSobreValorNominalDiaCorrido ||
         tipo == tdPercentualSobreValorNominalDiaUtil;
}

// The line of one discount, or the empty line for a discount that says nothing printable.
std::string linha_desconto(TOrvoTipoDesconto tipo, Currency valor, TDateTime data, Currency valorDocumento) {
  const double quantia = desconto_percentual(tipo)
                             ? foundation::ArredondarNBR5891(valorDocumento.ToDouble() * valor.ToDouble() / 100, 2)
                             : valor.ToDouble();
  const std::string prefixo = "Conceder desconto de " + reais(quantia);
  switch (tipo) {
    case tdNaoConcederDesconto:
      if (data > 0) return prefixo + " para pagamento até " + data_br(data);
      if (quantia > 0) return prefixo + " por dia de antecipaçao corrido.";
      return {};
    case tdValorFixoAteDataInformada:
    case tdPercentualAteDataInformada:
      return data > 0 ? prefixo + " para pagamento até " + data_br(data) : std::string();
    case tdValorAntecipacaoDiaCorrido:
    case tdPercentualSobreValorNominalDiaCorrido:
      return prefixo + " por dia de antecipaçao corrido.";
    case tdValorAntecipacaoDiaUtil:
    case tdPercentualSobreValorNominalDiaUtil:
      return prefixo + " por dia de antecipaçao útil.";
    case tdCancelamentoDesconto:
      return {};
  }
  return {};
}

// "Protestar no 3º dia útil após o vencimento" / "Protestar em 30 dias corridos após o vencimento".
std::string linha_agenda(const char* uteis, const char* corridos, TOrvoTipoDiasIntrucao tipo, int dias,
                         TDateTime vencimento, TDateTime data) {
  if (tipo == diUteis) return std::string(uteis) + std::to_string(dias < 2 ? 1 : dias) + "º dia útil após o vencimento";
  return std::string(corridos) + std::to_string(DiaCivil(data) - DiaCivil(vencimento)) + " dias corridos após o vencimento";
}

}  // namespace

TOrvoBoleto::TOrvoBoleto()
    : FCedente(std::make_unique<TOrvoCedente>(*this)),
      FBanco(std::make_unique<TOrvoBanco>(*this)),
      FListadeBoletos(std::make_unique<TListadeBoletos>()),
      FConfiguracoes(std::make_unique<TConfiguracoes>()),
      FListaConsultaRetornoWeb(std::make_unique<TListaOrvoBoletoRetornoWS>()) {}

TOrvoBoleto::~TOrvoBoleto() = default;

TOrvoTitulo* TOrvoBoleto::CriarTituloNaLista() {
  auto titulo = std::make_unique<TOrvoTitulo>(*this);
  TOrvoTitulo* novo = titulo.get();
  FListadeBoletos->Add(std::move(titulo));
  return novo;
}

TOrvoBoletoRetornoWS* TOrvoBoleto::CriarRetornoWebNaLista() {
  auto retorno = std::make_unique<TOrvoBoletoRetornoWS>();
  TOrvoBoletoRetornoWS* novo = retorno.get();
  FListaConsultaRetornoWeb->Add(std::move(retorno));
  return novo;
}

void TOrvoBoleto::AdicionarMensagensPadroes(TOrvoTitulo& Titulo, rtl::TStringList& AStringList) {
  if (!ImprimirMensagemPadrao) return;
  const TDateTime vencimento = Titulo.Vencimento();

  if (Titulo.DataProtesto() != 0)
    AStringList.Add(linha_agenda("Protestar no ", "Protestar em ", Titulo.TipoDiasProtesto(), Titulo.DiasDeProtesto(),
                                 vencimento, Titulo.DataProtesto()));
  if (Titulo.DataNegativacao() != 0)
    AStringList.Add(linha_agenda("Negativar no ", "Negativar em ", Titulo.TipoDiasNegativacao(),
                                 Titulo.DiasDeNegativacao(), vencimento, Titulo.DataNegativacao()));

  if (Titulo.ValorAbatimento != Currency()) {
    std::string linha = "Conceder abatimento de " + reais(Titulo.ValorAbatimento.ToDouble());
    if (Titulo.DataAbatimento != 0) linha += " para pagamento ate " + data_br(Titulo.DataAbatimento);
    AStringList.Add(linha);
  }

  const struct {
    TOrvoTipoDesconto tipo;
    Currency valor;
    TDateTime data;
  } descontos[] = {{Titulo.TipoDesconto, Titulo.ValorDesconto, Titulo.DataDesconto},
                   {Titulo.TipoDesconto2, Titulo.ValorDesconto2, Titulo.DataDesconto2},
                   {Titulo.TipoDesconto3, Titulo.ValorDesconto3, Titulo.DataDesconto3}};
  for (const auto& desconto : descontos)
    if (desconto.valor != Currency())
      AStringList.Add(linha_desconto(desconto.tipo, desconto.valor, desconto.data, Titulo.ValorDocumento()));

  if (Titulo.ValorMoraJuros != 0) {
    // The bank's interest code names the kind when the title still says exempt.
    if (!Titulo.CodigoMora().empty() && Titulo.CodigoMoraJuros == cjIsento && Titulo.ValorMoraJuros > 0) {
      if (Titulo.CodigoMora() == "2" || Titulo.CodigoMora() == "B") Titulo.CodigoMoraJuros = cjTaxaMensal;
      if (Titulo.CodigoMora() == "1") Titulo.CodigoMoraJuros = cjValorDia;
    }
    std::string taxa;
    switch (Titulo.CodigoMoraJuros) {
      case cjValorDia: taxa = reais(Titulo.ValorMoraJuros, "R$ #,##0.00 por dia"); break;
      case cjTaxaMensal: taxa = rtl::FloatToStr(Titulo.ValorMoraJuros, br()) + "% ao mês"; break;
      case cjValorMensal: taxa = reais(Titulo.ValorMoraJuros, "R$ #,##0.00 por mês"); break;
      case cjTaxaDiaria: taxa = rtl::FloatToStr(Titulo.ValorMoraJuros, br()) + "% ao dia"; break;
      case cjIsento: break;
    }
    std::string inicio;
    if (Titulo.DataMoraJuros != 0)
      inicio = Titulo.DataMoraJuros != vencimento ? "a partir de " + data_br(Titulo.DataMoraJuros) : "após o vencimento";
    AStringList.Add(rtl::Format("Cobrar juros de %s de atraso para pagamento %s.", {taxa, inicio}, br()));
  }

  if (Titulo.PercentualMulta != 0) {
    const std::string inicio = (Titulo.DataMulta != 0 && Titulo.DataMulta > vencimento)
                                   ? "a partir de " + data_br(Titulo.DataMulta)
                                   : std::string("após o vencimento");
    const std::string numero = foundation::FormatarNumeroBrasil(foundation::ArredondarNBR5891(Titulo.PercentualMulta, 4));
    if (Titulo.MultaValorFixo)
      AStringList.Add(rtl::Format("Cobrar multa de R$ %s para pagamento %s.", {numero, inicio}, br()));
    else
      AStringList.Add(rtl::Format("Cobrar multa de %s%s  para pagamento %s.", {numero, "%", inicio}, br()));
  }

  if (Titulo.DataLimitePagto != 0) {
    if (Titulo.DataLimitePagto > vencimento)
      AStringList.Add("Não Receber após " + std::to_string(DiaCivil(Titulo.DataLimitePagto) - DiaCivil(vencimento)) +
                      " dias do vencimento.");
    else
      AStringList.Add("Não Receber após o Vencimento.");
  }
}

void TOrvoBoleto::ChecarDadosObrigatorios() {
  EhObrigatorioNomeBeneficiario();
  EhObrigatorioConta();
  EhObrigatorioContaDV();
  EhObrigatorioAgencia();
  EhObrigatorioAgenciaDV();
}

void TOrvoBoleto::EhObrigatorioAgencia() { FBanco->BancoClass().EhObrigatorioAgencia(); }
void TOrvoBoleto::EhObrigatorioAgenciaDV() { FBanco->BancoClass().EhObrigatorioAgenciaDV(); }
void TOrvoBoleto::EhObrigatorioConta() { FBanco->BancoClass().EhObrigatorioConta(); }
void TOrvoBoleto::EhObrigatorioContaDV() { FBanco->BancoClass().EhObrigatorioContaDV(); }
void TOrvoBoleto::EhObrigatorioNomeBeneficiario() { FBanco->BancoClass().EhObrigatorioNomeBeneficiario(); }
void TOrvoBoleto::NaoPermiteFiltroWSNenhum() { FBanco->BancoClass().NaoPermiteFiltroWSNenhum(); }

TOrvoTipoCobranca TOrvoBoleto::GetTipoCobranca(int NumeroBanco, const std::string& Carteira) {
  // The portfolio tells apart the layouts that share a bank number; a portfolio that is no
  // number raises the conversion error.
  const auto carteira = [&Carteira] { return rtl::StrToInt(Carteira); };
  switch (NumeroBanco) {
    case 1: return cobBancoDoBrasil;
    case 3: return cobBancoDaAmazonia;
    case 4: return cobBancoDoNordeste;
    case 8: case 33: case 353: return cobSantander;
    case 21: return cobBanestes;
    case 25: return cobBancoAlfa;
    case 41: return cobBanrisul;
    case 47: return cobBanese;
    case 70: return cobBRB;
    case 77: return cobBancoInter;
    case 84: return cobUniprimeNortePR;
    case 85: return cobBancoCECRED;
    case 89: return cobBancoCredisan;
    case 91: return cobUnicredRS;
    case 97: return cobCrediSIS;
    case 99: return cobUniprime;
    case 104: return cobCaixaEconomica;
    case 107: return cobBancoBocomBBM;
    case 133: return cobBancoCresol;
    case 136: return cobUnicredES;
    case 174: return cobBancoPefisa;
    case 208: return cobBTGPactual;
    case 212: return cobBancoOriginal;
    case 218: return cobBS2;
    case 224: return cobBancoFibra;
    case 237: return cobBradesco;
    case 246: return cobBancoABCBrasil;
    case 274: return cobMoneyPlus;
    case 310: return cobBancoVortx;
    case 322: return cobBancoSulcredi;
    case 329: return cobBancoQITechSCD;
    case 336: return cobBancoC6;
    case 341: return cobItau;
    case 389: return cobBancoMercantil;
    case 399: return cobHSBC;
    case 403: return cobBancoCora;
    case 422: return cobBancoSafra;
    case 457: return cobBancoUY3;
    case 461: return cobBancoAsaas;
    case 604: return cobBancoIndustrialBrasil;
    case 633: return cobBancoRendimento;
    case 637:
      switch (carteira()) {
        case 109: return cobBancoSofisaItau;
        case 121: return cobBancoSofisa;
        default: return cobBancoSofisaSantander;
      }
    case 643: return carteira() == 9 ? cobBancoPineBradesco : cobBancoPine;
    case 655: return cobBancoVotorantim;
    case 707: return cobDaycoval;
    case 745: return cobCitiBank;
    case 748: return cobSicred;
    case 756: return cobBancoob;
    default:
      throw EOrvoBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " +
                        std::to_string(NumeroBanco));
  }
}

TDateTime TOrvoBoleto::CalcularVencimentoBoletoFatorParaData(uint32_t AFatorVencimento, bool AReset22Fev2025) {
  if (AFatorVencimento == 0) return 0;
  if (AReset22Fev2025) return rtl::EncodeDate(2025, 2, 22) + (static_cast<double>(AFatorVencimento) - 1000);
  return rtl::EncodeDate(1997, 10, 7) + static_cast<double>(AFatorVencimento);
}

}  // namespace orvo::boleto
