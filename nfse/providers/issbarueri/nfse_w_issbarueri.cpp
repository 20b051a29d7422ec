// nfse/providers/issbarueri/nfse_w_issbarueri.cpp — Barueri's fixed-width RPS records.
#include "nfse/providers/issbarueri/nfse_w_issbarueri.h"

#include <cmath>
#include <stdexcept>

#include "dfe/dfe_conversao.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/codes/pais_moeda.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

using enum TPreenchimentoBarueri;

constexpr const char* kVersaoPMB004 = "PMB004";

std::string DataBarueri(rtl::TDateTime AData) {
  return AData == 0 ? std::string() : rtl::FormatDateTime("yyyymmdd", AData);
}

// The field's value without control characters (each a blank), so no value splits the line.
std::string SemControlesBarueri(std::string_view AValor) {
  std::string r(AValor);
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return r;
}

// The record 3 codes in the order the city reads them.
struct TOutroValorBarueri {
  const char* Codigo;
  double TValores::*Valor;
  TnfseSimNao TValores::*Retido;  // nullptr: written whenever above zero
};

constexpr TOutroValorBarueri kOutrosValoresBarueri[] = {
    {"01", &TValores::ValorIr, &TValores::RetidoIr},
    {"02", &TValores::ValorPis, &TValores::RetidoPis},
    {"03", &TValores::ValorCofins, &TValores::RetidoCofins},
    {"04", &TValores::ValorCsll, &TValores::RetidoCsll},
    {"05", &TValores::ValorCpp, &TValores::RetidoCpp},
    {"VN", &TValores::ValorDespesasNaoTributaveis, nullptr},
};

// The cents of the field at (APosicao, ALargura) of a line; 0 when it is not a number.
long long CentavosDoCampoBarueri(std::string_view ALinha, int APosicao, int ALargura) {
  const std::string campo = rtl::Utf8Copy(ALinha, APosicao, ALargura);
  if (campo.empty() || campo.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoll(campo);
}

}  // namespace

std::string MontarRegistroBarueri(const std::vector<TCampoBarueri>& ACampos) {
  std::string linha;
  int proxima = 1;
  for (const TCampoBarueri& c : ACampos) {
    if (c.Posicao != proxima)
      throw std::logic_error("Campo na posição " + std::to_string(c.Posicao) + ", esperada " +
                             std::to_string(proxima));
    const std::string valor = SemControlesBarueri(c.Valor);
    switch (c.Preenchimento) {
      case pbTexto: linha += foundation::CompletarADireita(valor, c.Largura); break;
      case pbNumero: linha += foundation::CompletarAEsquerda(valor, c.Largura, U'0'); break;
      case pbBrancosAntes: linha += foundation::CompletarAEsquerda(valor, c.Largura); break;
    }
    proxima += c.Largura;
  }
  return linha;
}

long long ValorEmCentavosBarueri(double AValor) {
  // Rounded at a millionth of a cent first, so 12.345 (held as 12.34499...) gives 1235.
  return std::llround(std::round(AValor * 100 * 1e6) / 1e6);
}

std::string CentavosBarueri(double AValor) {
  return foundation::CompletarAEsquerda(std::to_string(ValorEmCentavosBarueri(AValor)), 15, U'0');
}

std::string VersaoLeiauteBarueri(IOrvoNFSeXProvider& AProvedor) {
  return AProvedor.ConfigGeral().Params.TemParametro(kVersaoPMB004) ? "PMB004" : "PMB002";
}

std::string IdentificacaoRemessaBarueri(const TNFSe& APrimeiraNota) {
  if (APrimeiraNota.StatusRps == TStatusRPS::srCancelado) return rtl::FormatDateTime("yyyymmddzzz", rtl::Now());
  return APrimeiraNota.IdentificacaoRemessa.empty() ? APrimeiraNota.IdentificacaoRps.Numero
                                                     : APrimeiraNota.IdentificacaoRemessa;
}

std::string RegistroCabecalhoBarueri(std::string_view AInscricaoMunicipal, std::string_view AVersaoLeiaute,
                                     const TNFSe& APrimeiraNota) {
  return MontarRegistroBarueri({
      {1, 1, pbTexto, "1"},
      {2, 7, pbTexto, std::string(AInscricaoMunicipal)},
      {9, 6, pbTexto, std::string(AVersaoLeiaute)},
      {15, 11, pbNumero, IdentificacaoRemessaBarueri(APrimeiraNota)},
  });
}

std::string RegistroRodapeBarueri(std::string_view ALinhasDasNotas) {
  long long linhas = 2, servicos = 0, outros = 0;  // the header and the trailer
  size_t inicio = 0;
  while (inicio < ALinhasDasNotas.size()) {
    size_t fim = ALinhasDasNotas.find("\r\n", inicio);
    if (fim == std::string_view::npos) fim = ALinhasDasNotas.size();
    const std::string_view linha = ALinhasDasNotas.substr(inicio, fim - inicio);
    inicio = fim + 2;
    if (linha.empty()) continue;
    if (linha[0] == '2') {
      ++linhas;
      servicos += CentavosDoCampoBarueri(linha, 464, 15);
    } else if (linha[0] == '3') {
      ++linhas;
      outros += CentavosDoCampoBarueri(linha, 4, 15);
    }
  }
  return MontarRegistroBarueri({
      {1, 1, pbTexto, "9"},
      {2, 7, pbNumero, std::to_string(linhas)},
      {9, 15, pbNumero, std::to_string(servicos)},
      {24, 15, pbNumero, std::to_string(outros)},
  });
}

bool TNFSeW_ISSBarueri::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  FConteudoTxt.Clear();
  GravarRegistroTipo2();
  GravarRegistroTipo3();
  if (VersaoLeiauteBarueri(Owner()) == kVersaoPMB004) {
    GravarRegistroTipo4();
    GravarRegistroTipo5();
  }
  return true;
}

std::vector<std::pair<std::string, long long>> TNFSeW_ISSBarueri::OutrosValores() const {
  const TValores& v = NFSe->Servico.Valores;
  std::vector<std::pair<std::string, long long>> r;
  for (const TOutroValorBarueri& o : kOutrosValoresBarueri) {
    const long long centavos = ValorEmCentavosBarueri(v.*o.Valor);
    if (centavos > 0 && (o.Retido == nullptr || v.*o.Retido == TnfseSimNao::snSim)) r.emplace_back(o.Codigo, centavos);
  }
  return r;
}

void TNFSeW_ISSBarueri::GravarRegistroTipo2() {
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TEndereco& es = s.Endereco;
  const TEndereco& et = n.Tomador.Endereco;
  const std::string& doc = n.Tomador.IdentificacaoTomador.CpfCnpj;
  const bool cancelado = n.StatusRps == TStatusRPS::srCancelado;
  const auto seCancelado = [&](std::string AValor) { return cancelado ? AValor : std::string(); };

  // The city takes quantity × value as the service total: a quantity other than 1 only when the
  // items give it exactly (one unit value, a whole quantity, and their product the note's total).
  long long quantidade = 1, valor = ValorEmCentavosBarueri(s.Valores.ValorServicos);
  if (s.ItemServico.Count() > 0) {
    const long long unitario = ValorEmCentavosBarueri(s.ItemServico[0]->ValorUnitario);
    double soma = 0;
    bool mesmoUnitario = true;
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
      soma += s.ItemServico[i]->Quantidade;
      mesmoUnitario = mesmoUnitario && ValorEmCentavosBarueri(s.ItemServico[i]->ValorUnitario) == unitario;
    }
    const long long inteira = std::llround(soma);
    if (mesmoUnitario && inteira > 1 && std::fabs(soma - static_cast<double>(inteira)) < 1e-9 && unitario > 0 &&
        inteira * unitario == valor) {
      quantidade = inteira;
      valor = unitario;
    }
  }
  long long retidos = 0;
  for (const auto& [codigo, centavos] : OutrosValores()) retidos += centavos;

  std::string discriminacao = s.Discriminacao;
  const std::string& quebra = Opcoes().QuebraLinha;
  if (!quebra.empty()) discriminacao = foundation::SubstituirTextoRapido(discriminacao, quebra, Owner().ConfigGeral().QuebradeLinha);

  FConteudoTxt.Add(MontarRegistroBarueri({
      {1, 1, pbTexto, "2"},
      {2, 5, pbTexto, "RPS"},
      {7, 4, pbTexto, n.IdentificacaoRps.Serie},
      {11, 5, pbTexto, ""},
      {16, 10, pbTexto, "000" + foundation::CompletarAEsquerda(n.IdentificacaoRps.Numero, 7, U'0')},
      {26, 8, pbTexto, DataBarueri(n.DataEmissaoRps)},
      {34, 6, pbTexto, n.DataEmissaoRps == 0 ? std::string() : rtl::FormatDateTime("hhnnss", n.DataEmissaoRps)},
      {40, 1, pbTexto, cancelado ? "C" : "E"},
      {41, 2, pbTexto, seCancelado(n.CodigoCancelamento)},
      {43, 7, pbTexto, seCancelado(n.Numero)},
      {50, 5, pbTexto, seCancelado(n.SeriePrestacao)},
      {55, 8, pbTexto, seCancelado(DataBarueri(n.DataEmissao))},
      {63, 180, pbTexto, seCancelado(n.MotivoCancelamento)},
      {243, 9, pbTexto, s.CodigoTributacaoMunicipio},
      {252, 1, pbTexto, s.LocalPrestacao == TLocalPrestacao::lpForaMunicipio ? "2" : "1"},
      {253, 1, pbTexto, s.PrestadoEmViasPublicas ? "1" : "2"},
      {254, 75, pbTexto, es.Endereco},
      {329, 9, pbTexto, es.Numero},
      {338, 30, pbTexto, es.Complemento},
      {368, 40, pbTexto, es.Bairro},
      {408, 40, pbTexto, es.xMunicipio},
      {448, 2, pbTexto, es.UF},
      {450, 8, pbTexto, es.CEP},
      {458, 6, pbNumero, std::to_string(quantidade)},
      {464, 15, pbNumero, std::to_string(valor)},
      {479, 5, pbTexto, ""},
      {484, 15, pbNumero, std::to_string(retidos)},
      {499, 1, pbTexto, doc.size() < 11 ? "1" : "2"},
      {500, 3, et.CodigoPais > 0 ? pbNumero : pbTexto, et.CodigoPais > 0 ? std::to_string(et.CodigoPais) : std::string()},
      {503, 1, pbTexto, "2"},
      {504, 1, pbTexto, doc.size() > 11 ? "2" : "1"},
      {505, 14, pbBrancosAntes, doc},
      {519, 60, pbTexto, n.Tomador.RazaoSocial},
      {579, 75, pbTexto, et.Endereco},
      {654, 9, pbTexto, et.Numero},
      {663, 30, pbTexto, et.Complemento},
      {693, 40, pbTexto, et.Bairro},
      {733, 40, pbTexto, et.xMunicipio},
      {773, 2, pbTexto, et.UF},
      {775, 8, pbTexto, et.CEP},
      {783, 152, pbTexto, n.Tomador.Contato.Email},
      {935, 6, pbTexto, ""},
      {941, 15, pbTexto, ""},
      {956, 15, pbTexto, ""},
      {971, 1000, pbTexto, discriminacao},
  }));
}

void TNFSeW_ISSBarueri::GravarRegistroTipo3() {
  for (const auto& [codigo, centavos] : OutrosValores())
    FConteudoTxt.Add(MontarRegistroBarueri({
        {1, 1, pbTexto, "3"},
        {2, 2, pbTexto, codigo},
        {4, 15, pbNumero, std::to_string(centavos)},
    }));
}

void TNFSeW_ISSBarueri::GravarRegistroTipo4() {
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TEndereco& et = n.Tomador.Endereco;
  const std::string& nif = n.Tomador.IdentificacaoTomador.Nif;
  const TgIBSCBS& g = n.IBSCBS.valores.trib.gIBSCBS;
  // Abroad: a country set and other than Brazil (1, or its Central Bank code 1058); a note that
  // leaves the country unset is rendered at home.
  const bool noExterior = s.CodigoPais > 1 && s.CodigoPais != 1058;
  const auto noExteriorCom = [&](const std::string& AValor) { return noExterior ? AValor : std::string(); };
  const auto data = [](rtl::TDateTime AData) { return DataBarueri(AData); };

  FConteudoTxt.Add(MontarRegistroBarueri({
      {1, 1, pbTexto, "4"},
      {2, 1, pbTexto, OptanteSNParaStr(n.OptanteSN)},
      {3, 1, pbTexto, n.OptanteSN == TOptanteSN::osnOptanteMEEPP ? RegimeApuracaoSNParaStr(n.RegimeApuracaoSN) : ""},
      {4, 3, noExterior ? pbNumero : pbTexto, noExterior ? std::to_string(s.CodigoPais) : std::string()},
      {7, 7, pbTexto, s.CodigoMunicipio},
      {14, 7, pbTexto, et.CodigoMunicipio},
      {21, 40, pbTexto, nif},
      {61, 9, pbNumero, s.CodigoNBS},
      {70, 11, pbBrancosAntes, noExteriorCom(et.CEP)},
      {81, 60, pbBrancosAntes, noExteriorCom(et.xMunicipio)},
      {141, 1, pbTexto, nif.empty() ? std::string() : vincPrestParaStr(s.comExt.vincPrest)},
      {142, 30, pbTexto, ""},
      {172, 11, pbBrancosAntes, noExteriorCom(s.Endereco.CEP)},
      {183, 60, pbBrancosAntes, noExteriorCom(s.Endereco.xMunicipio)},
      {243, 255, pbBrancosAntes, s.Evento.xNome},
      {498, 8, pbTexto, data(s.Evento.dtIni)},
      {506, 8, pbTexto, data(s.Evento.dtFim)},
      {514, 1, pbTexto, ""},
      {515, 6, pbNumero, n.IBSCBS.cIndOp},
      {521, 6, pbNumero, g.cClassTrib},
      {527, 3, pbTexto, dfe::CSTIBSCBSParaTexto(g.CST)},
      {530, 1, pbTexto, indFinalParaStr(n.IBSCBS.indFinal)},
      {531, 1, pbTexto, indDestParaStr(n.IBSCBS.indDest)},
  }));
}

void TNFSeW_ISSBarueri::GravarRegistroTipo5() {
  const TNFSe& n = *NFSe;
  const TIBSCBSDPS& ibs = n.IBSCBS;
  std::vector<TCampoBarueri> campos = {
      {1, 1, pbTexto, "5"},
      {2, 2, pbBrancosAntes, dfe::CCredPresParaTexto(ibs.valores.trib.gIBSCBS.cCredPres)},
      {4, 1, pbNumero, dfe::TpEnteGovParaTexto(ibs.tpEnteGov)},
      {5, 1, pbTexto, tpOperGovNFSeParaStr(ibs.tpOper)},
      {6, 50, pbTexto, ""},
      {56, 8, pbTexto, ""},
      {64, 150, pbTexto, ""},
      {214, 3, pbTexto, "000"},
      {217, 1, pbTexto, "0"},
      {218, 1, pbTexto, "2"},
  };
  // The recipient is written when it differs from the taker and acquirer (indicator "1"); when
  // all three are the same person its fields are blank, at the record's full width.
  const bool comDestinatario = ibs.indDest == TindDest::idTomadorAdquirenteIguais;
  const TDadosdaPessoa& d = ibs.dest;
  const Tender& e = d.ender;
  std::string municipio, uf;
  if (comDestinatario && e.endNac.cMun > 0) LerMunicipioIbge(e.endNac.cMun, uf, municipio);
  const int pais = e.endExt.cPais > 0 ? CodigoBacenParaCodigoISOPais(e.endExt.cPais) : 0;
  const auto dest = [&](std::string AValor) { return comDestinatario ? AValor : std::string(); };
  const std::vector<TCampoBarueri> destinatario = {
      {219, 14, comDestinatario ? pbNumero : pbTexto, dest(d.CNPJCPF)},
      {233, 60, pbBrancosAntes, dest(d.xNome)},
      {293, 75, pbBrancosAntes, dest(e.xLgr)},
      {368, 9, pbBrancosAntes, dest(e.nro)},
      {377, 30, pbBrancosAntes, dest(e.xCpl)},
      {407, 40, pbBrancosAntes, dest(e.xBairro)},
      {447, 40, pbBrancosAntes, dest(municipio)},
      {487, 7, pbTexto, dest(e.endNac.cMun > 0 ? std::to_string(e.endNac.cMun) : std::string())},
      {494, 2, pbTexto, dest(e.UF)},
      {496, 3, comDestinatario && pais > 0 ? pbNumero : pbTexto, dest(pais > 0 ? std::to_string(pais) : std::string())},
      {499, 8, pbTexto, dest(e.endNac.CEP)},
      {507, 80, pbBrancosAntes, dest(d.email)},
      {587, 40, pbBrancosAntes, dest(d.NIF)},
      {627, 11, pbBrancosAntes, dest(e.endExt.xEstProvReg)},
      {638, 60, pbBrancosAntes, dest(e.endExt.cEndPost)},
  };
  campos.insert(campos.end(), destinatario.begin(), destinatario.end());
  FConteudoTxt.Add(MontarRegistroBarueri(campos));
}

}  // namespace orvo::nfse
