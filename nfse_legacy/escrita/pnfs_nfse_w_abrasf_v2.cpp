#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v2.h"

#include <algorithm>
#include <charconv>

#include "dfe/qzd_auxiliar.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant AbrasfV2Valor(Currency valor) { return rtl::Variant(valor.ToDouble()); }
rtl::Variant AbrasfV2Data(TDateTime data) { return rtl::Variant::FromDateTime(data); }
std::string AbrasfV2Digitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

// An attribute value with the XML special characters as entities, so a caller's text never ends
// the attribute or the tag.
std::string AbrasfV2Atributo(std::string_view texto) { return foundation::TraduzirEntidadesXml(texto); }

std::string AbrasfV2TrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// A competence text the provider takes as a date, in the program's date format (dd/mm/yyyy) or as
// the layout writes it (yyyy-mm-dd, with or without the time), which the reader keeps as read. A
// text that is none is the caller's error: rtl::EConvertError naming the field and the text, in the
// component's language (the run time's own message would name neither the field nor the format).
TDateTime AbrasfV2CompetenciaComoData(const std::string& texto) {
  TDateTime data = 0;
  const auto digitos = [&texto](size_t de, size_t n) {
    return std::all_of(texto.begin() + static_cast<std::ptrdiff_t>(de),
                       texto.begin() + static_cast<std::ptrdiff_t>(de + n), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (texto.size() >= 10 && texto[4] == '-' && texto[7] == '-' && digitos(0, 4) && digitos(5, 2) && digitos(8, 2) &&
      (texto.size() == 10 || texto[10] == 'T' || texto[10] == ' ') &&
      rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(texto.substr(0, 4))),
                         static_cast<uint16_t>(std::stoi(texto.substr(5, 2))),
                         static_cast<uint16_t>(std::stoi(texto.substr(8, 2))), data))
    return data;
  if (!rtl::TryStrToDateTime(texto, data, rtl::BrazilianFormatSettings()))
    throw rtl::EConvertError("Competência inválida: '" + texto + "' não é uma data no formato dd/mm/aaaa");
  return data;
}

// The RPS number as a whole number; a text that is not one counts as 1.
int64_t AbrasfV2NumeroInteiro(std::string_view texto) {
  int64_t numero = 0;
  const auto fim = texto.data() + texto.size();
  const auto [p, erro] = std::from_chars(texto.data(), fim, numero);
  return erro == std::errc() && p == fim && !texto.empty() ? numero : 1;
}

constexpr std::string_view kAbrasfV2MunicipioFintelDatas = "3136702";
constexpr std::string_view kAbrasfV2MunicipioActcon202DataHora = "3101508";
constexpr std::string_view kAbrasfV2MunicipioIIBrasil = "3550704";
constexpr std::string_view kAbrasfV2MunicipioVersaTomador = "3115300";

}  // namespace

std::string TNFSeW_ABRASFv2::ObterNomeArquivo() { return AbrasfV2Digitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_ABRASFv2::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  if (abrasf_v2::kDefTiposDoServicoEnviar.Contem(Provedor)) DefTipos = ServicoEnviar;
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty() && DefTipos.front() != '/') DefTipos.insert(0, "/");
  if (!rtl::Trim(Prefixo4).empty()) {
    std::string nome = Prefixo4;
    if (const size_t dois = nome.find(':'); dois != std::string::npos) nome.erase(dois, 1);
    Atributo = " xmlns:" + nome + "=\"" + URL + DefTipos + "\"";
  } else {
    Atributo = " xmlns=\"" + URL + DefTipos + "\"";
  }
  if (abrasf_v2::kRaizComIdDoLote.Contem(Provedor) && !nota.NumeroLote.empty()) {
    Atributo = " Id=\"" + AbrasfV2Atributo(nota.IdentificacaoRps.Numero) + "\"";
  }

  Gerador.Prefixo.clear();
  Gerador.wGrupo(abrasf_v2::kRaizSemAtributo.Contem(Provedor) ? std::string("Rps") : "Rps" + Atributo);

  const std::string numero = AbrasfV2Digitos(nota.IdentificacaoRps.Numero);
  const std::string& serie = nota.IdentificacaoRps.Serie;
  std::string& id = nota.InfID.ID;
  if (abrasf_v2::kIdRpsNumeroSerie.Contem(Provedor)) {
    id = "rps" + numero + serie;
  } else if (Provedor == proSaatri) {
    id = "RPS" + numero + serie + TipoRPSNFSeParaTexto(nota.IdentificacaoRps.Tipo);
  } else if (Provedor == proISSDigital) {
    id = AbrasfV2Digitos(nota.Prestador.Cnpj) + AbrasfV2Digitos(nota.Prestador.InscricaoMunicipal) +
         AbrasfV2Digitos(nota.NumeroLote) + numero;
  } else if (abrasf_v2::kIdRpsMaiusculoNumero.Contem(Provedor)) {
    id = "Rps" + numero;
  } else if (abrasf_v2::kIdVazio.Contem(Provedor)) {
    id.clear();
  } else if (Provedor == ProTecnos) {
    id = "1" + AbrasfV2Digitos(nota.Prestador.Cnpj) +
         dfe::InteiroEmCasasFixas(AbrasfV2NumeroInteiro(nota.IdentificacaoRps.Numero), 16);
  } else if (Provedor == proNotaInteligente) {
    id = numero;
  } else if (abrasf_v2::kIdRpsNumero.Contem(Provedor)) {
    id = "rps" + numero;
  } else {
    id = numero + serie;
  }

  if (Provedor == proPronimv2) Gerador.Opcoes.SuprimirDecimais = true;

  Gerador.Prefixo = Prefixo4;
  GerarDeclaracao();
  Gerador.Prefixo.clear();
  Gerador.wGrupo("/Rps");
  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_ABRASFv2::AbrirDeclaracao() {
  const TNFSe& nota = *NFSe;
  const std::string ns = " xmlns=\"" + std::string(abrasf_v2::kNamespaceAbrasf) + "\"";
  // A provider file without the identifier's attribute name opens the group plain (an attribute
  // without a name would make the RPS malformed).
  const auto comId = [this](const std::string& valor) {
    if (Identificador.empty()) return std::string("InfDeclaracaoPrestacaoServico");
    return "InfDeclaracaoPrestacaoServico " + Identificador + "=\"" + AbrasfV2Atributo(valor) + "\"";
  };
  const std::string& id = nota.InfID.ID;
  if (abrasf_v2::kDeclaracaoComId.Contem(Provedor)) {
    Gerador.wGrupo(comId(id));
  } else if (abrasf_v2::kDeclaracaoComIdCnpj.Contem(Provedor)) {
    Gerador.wGrupo(comId("Declaracao_" + AbrasfV2Digitos(nota.Prestador.Cnpj)));
  } else if (Provedor == proISSDigital) {
    Gerador.wGrupo(comId(id) + ns);
  } else if (Provedor == ProTecnos) {
    Gerador.wGrupo("tcDeclaracaoPrestacaoServico");
    Gerador.wGrupo(comId(id) + ns);
  } else if (Provedor == proVirtual) {
    Gerador.wGrupo(comId(""));
  } else if (abrasf_v2::kDeclaracaoComIdDeclaracao.Contem(Provedor)) {
    Gerador.wGrupo(comId("declaracao_" + id));
  } else if (Provedor == proTiplanv2) {
    Gerador.wGrupo(Identificador.empty() ? "InfDeclaracaoPrestacaoServico" + ns
                                         : "InfDeclaracaoPrestacaoServico" + ns + " " + Identificador + "=\"" +
                                               AbrasfV2Atributo(id) + "\"");
  } else if (abrasf_v2::kDeclaracaoComIdDec.Contem(Provedor)) {
    Gerador.wGrupo(comId("dec" + id));
  } else if (Provedor == proiiBrasilv2) {
    Gerador.wGrupo(comId(nota.Servico.CodigoMunicipio == kAbrasfV2MunicipioIIBrasil ? AbrasfV2Digitos(id) : id));
  } else {
    Gerador.wGrupo("InfDeclaracaoPrestacaoServico");
  }
}

void TNFSeW_ABRASFv2::GerarDeclaracao() {
  const TNFSe& nota = *NFSe;
  AbrirDeclaracao();
  if (Provedor == proSiapSistemas) Gerador.wCampo(tcStr, "#", "Id", 1, 15, 1, nota.InfID.ID, "");
  GerarRpsInterno();
  GerarCompetenciaEServico();
  GerarPrestador();
  GerarTomador();
  GerarIntermediario();
  GerarConstrucaoCivil();
  GerarFlagsFinais();
  Gerador.wGrupo("/InfDeclaracaoPrestacaoServico");
  if (Provedor == ProTecnos) Gerador.wGrupo("/tcDeclaracaoPrestacaoServico");
}

void TNFSeW_ABRASFv2::GerarRpsInterno() {
  const TNFSe& nota = *NFSe;
  const TIdentificacaoRps& rps = nota.IdentificacaoRps;
  if (rps.Tipo == trNone) return;
  const std::string& id = nota.InfID.ID;
  const auto comId = [this](const std::string& valor) {
    if (Identificador.empty()) return std::string("Rps");
    return "Rps " + Identificador + "=\"" + AbrasfV2Atributo(valor) + "\"";
  };
  if (abrasf_v2::kRpsInternoSemAtributo.Contem(Provedor)) {
    Gerador.wGrupo("Rps");
  } else if (abrasf_v2::kRpsInternoComId.Contem(Provedor)) {
    Gerador.wGrupo(comId(id));
  } else if (Provedor == proISSDigital) {
    Gerador.wGrupo(comId(AbrasfV2Digitos(nota.NumeroLote) + AbrasfV2Digitos(rps.Numero)));
  } else if (Provedor == proVirtual) {
    Gerador.wGrupo(comId(""));
  } else if (!Identificador.empty()) {
    Gerador.wGrupo(comId("rps" + id));
  } else {
    Gerador.wGrupo("Rps");
  }

  Gerador.wGrupo("IdentificacaoRps");
  Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, AbrasfV2Digitos(rps.Numero), "Numero do RPS");
  if (Provedor != proSigep && Provedor != proMegaSoft) {
    Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  }
  if (Provedor == proSigep) {
    Gerador.wCampo(tcStr, "#3", "Tipo", 1, 2, 1, "R1", "Tipo do RPS");
  } else if (Provedor != proMegaSoft) {
    Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(rps.Tipo), "Tipo do RPS");
  }
  Gerador.wGrupo("/IdentificacaoRps");

  const std::string& municipio = nota.Servico.CodigoMunicipio;
  const rtl::Variant emissao = AbrasfV2Data(nota.DataEmissao);
  if (abrasf_v2::kDataEmissaoData.Contem(Provedor)) {
    Gerador.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 1, emissao, "Data de emissão");
  } else if (Provedor == profintelISS) {
    if (municipio == kAbrasfV2MunicipioFintelDatas) {
      Gerador.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 0, emissao, "Data de emissão");
    } else {
      Gerador.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 0, emissao, "Data de emissão");
    }
  } else if (Provedor == proActconv202) {
    if (municipio == kAbrasfV2MunicipioActcon202DataHora) {
      Gerador.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 0, emissao, "Data de emissão");
    } else {
      Gerador.wCampo(tcDat, "#4", "DataEmissao", 10, 10, 0, emissao, "Data de emissão");
    }
  } else {
    Gerador.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 1, emissao, "Data de emissão");
  }

  if (Provedor == proSigep) {
    Gerador.wCampo(tcStr, "#9", "Status", 1, 1, 1, "CO", "Indicador de Status");
  } else if (Provedor != proMegaSoft) {
    Gerador.wCampo(tcStr, "#9", "Status", 1, 1, 1, StatusRPSNFSeParaTexto(nota.Status), "Indicador de Status");
  }

  const TIdentificacaoRps& substituido = nota.RpsSubstituido;
  if (!substituido.Numero.empty()) {
    Gerador.wGrupo("RpsSubstituido");
    Gerador.wCampo(tcStr, "#10", "Numero", 1, 15, 1, AbrasfV2Digitos(substituido.Numero),
                   "Numero do RPS Substituido");
    Gerador.wCampo(tcStr, "#11", "Serie", 1, 5, 1, substituido.Serie, "Serie do RPS Substituido");
    Gerador.wCampo(tcStr, "#12", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(substituido.Tipo), "Tipo do RPS Substituido");
    Gerador.wGrupo("/RpsSubstituido");
  }
  Gerador.wGrupo("/Rps");
}

void TNFSeW_ABRASFv2::GerarCompetenciaEServico() {
  const TNFSe& nota = *NFSe;
  const std::string& competencia = nota.Competencia;
  const rtl::Variant emissao = AbrasfV2Data(nota.DataEmissao);
  const bool fintelOutros =
      Provedor == profintelISS && nota.Servico.CodigoMunicipio != kAbrasfV2MunicipioFintelDatas;
  if (fintelOutros) {
    GerarListaServicos();
    if (!competencia.empty()) {
      Gerador.wCampo(tcStr, "#4", "Competencia", 10, 19, 1, competencia, "Data de emissão");
    } else {
      Gerador.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 1, emissao, "Data de emissão");
    }
    return;
  }

  // The competence converted from its text, or the issue date when it is empty.
  const auto comoData = [&]() {
    return competencia.empty() ? emissao : AbrasfV2Data(AbrasfV2CompetenciaComoData(competencia));
  };
  if (abrasf_v2::kCompetenciaData.Contem(Provedor)) {
    Gerador.wCampo(tcDat, "#4", "Competencia", 10, 10, 1, comoData(), "Data de emissão");
  } else if (Provedor == profintelISS) {
    Gerador.wCampo(tcDat, "#4", "Competencia", 10, 10, 0, comoData(), "Data de emissão");
  } else if (abrasf_v2::kCompetenciaDataHora.Contem(Provedor)) {
    Gerador.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 0, comoData(), "Data de emissão");
  } else if (abrasf_v2::kCompetenciaTextoOuDataHora.Contem(Provedor)) {
    if (!competencia.empty()) {
      Gerador.wCampo(tcStr, "#4", "Competencia", 19, 19, 1, competencia, "Data de emissão");
    } else {
      Gerador.wCampo(tcDatHor, "#4", "Competencia", 19, 19, 0, emissao, "Data de emissão");
    }
  } else if (abrasf_v2::kSemCompetencia.Contem(Provedor)) {
    // no competence
  } else {
    const int16_t tamanho = abrasf_v2::kCompetenciaTexto10.Contem(Provedor) ? 10 : 19;
    if (!competencia.empty()) {
      Gerador.wCampo(tcStr, "#4", "Competencia", tamanho, tamanho, 1, competencia, "Data de emissão");
    } else {
      Gerador.wCampo(tcDat, "#4", "Competencia", 10, 10, 1, emissao, "Data de emissão");
    }
  }

  if (Provedor == proSystemPro) {
    GerarListaServicos();
  } else {
    GerarServico();
  }
}

void TNFSeW_ABRASFv2::GerarCpfCnpj(std::string_view id, std::string_view documento) {
  const std::string digitos = AbrasfV2Digitos(documento);
  Gerador.wGrupo("CpfCnpj");
  if (digitos.size() > 11) {
    Gerador.wCampo(tcStr, id, "Cnpj", 14, 14, 1, digitos, "CNPJ(MF)");
  } else {
    Gerador.wCampo(tcStr, id, "Cpf", 11, 11, 1, digitos, "CPF");
  }
  Gerador.wGrupo("/CpfCnpj");
}

// A credential the provider's service needs inside the RPS. The RPS carries it as given; the
// alert lines, which the caller keeps and shows, never do (a size alert names "***" instead).
void TNFSeW_ABRASFv2::GerarCampoSecreto(std::string_view id, std::string_view tag, const std::string& valor,
                                        std::string_view descricao) {
  const int antes = Gerador.ListaDeAlertas.Count();
  Gerador.wCampo(tcStr, id, tag, 1, 255, 1, valor, descricao);
  const std::string segredo = rtl::Trim(valor);
  if (segredo.empty()) return;
  for (int i = antes; i < Gerador.ListaDeAlertas.Count(); ++i) {
    Gerador.ListaDeAlertas.SetStrings(i, AbrasfV2TrocarTodos(Gerador.ListaDeAlertas[i], segredo, "***"));
  }
}

void TNFSeW_ABRASFv2::GerarPrestador() {
  const TNFSe& nota = *NFSe;
  const TIdentificacaoPrestador& prestador = nota.Prestador;
  Gerador.wGrupo("Prestador");
  GerarCpfCnpj("#34", prestador.Cnpj);
  if (Provedor == ProTecnos) {
    Gerador.wCampo(tcStr, "#35", "RazaoSocial", 1, 15, 1, nota.PrestadorServico.RazaoSocial, "Razão Social ou Nome");
  }
  Gerador.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, prestador.InscricaoMunicipal, "Inscrição Municipal");
  if (Provedor == proAsten) Gerador.wCampo(tcStr, "#35", "Token", 1, 50, 0, prestador.Token, "");
  if (abrasf_v2::kProducaoESenha.Contem(Provedor)) {
    GerarCampoSecreto("#36", "Senha", prestador.Senha, "Senha");
    GerarCampoSecreto("#37", "FraseSecreta", prestador.FraseSecreta, "Frase Secreta");
  }
  if (Provedor == proAdm) {
    GerarCampoSecreto("#36", "Key", prestador.Key, "Key");
    GerarCampoSecreto("#37", "Auth", prestador.Auth, "Auth");
    Gerador.wCampo(tcStr, "#37", "RequestId", 1, 255, 1, prestador.RequestId, "RequestId");
  }
  Gerador.wGrupo("/Prestador");
}

void TNFSeW_ABRASFv2::GerarTomador() {
  const TNFSe& nota = *NFSe;
  const TDadosTomador& tomador = nota.Tomador;
  const TIdentificacaoTomador& ident = tomador.IdentificacaoTomador;
  const std::string& uf = tomador.Endereco.UF;
  if (ident.CpfCnpj.empty() && tomador.RazaoSocial.empty() && tomador.Endereco.Endereco.empty() &&
      tomador.Contato.Telefone.empty() && tomador.Contato.Email.empty()) {
    if (Provedor == proGiss) return;
    Gerador.wCampo(tcStr, "#", abrasf_v2::kTomadorServicoVazio.Contem(Provedor) ? "TomadorServico" : "Tomador", 0, 1, 1, "", "");
    return;
  }

  const std::string& municipio = nota.Servico.CodigoMunicipio;
  const bool tomadorServico =
      abrasf_v2::kTomadorServico.Contem(Provedor) ||
      ((Provedor == proActconv2 || Provedor == proActconv201) && VersaoDados == "2.01") ||
      (Provedor == profintelISS && municipio != kAbrasfV2MunicipioFintelDatas) ||
      (Provedor == proVersaTecnologia && municipio != kAbrasfV2MunicipioVersaTomador);
  const std::string grupo = tomadorServico ? "TomadorServico" : "Tomador";
  Gerador.wGrupo(grupo);

  const bool ufAceita = (uf != "EX" && !uf.empty()) || (abrasf_v2::kIdentificacaoTomadorSemUF.Contem(Provedor) && uf.empty());
  if (ufAceita && (!ident.CpfCnpj.empty() || !ident.InscricaoMunicipal.empty() || !ident.InscricaoEstadual.empty())) {
    Gerador.wGrupo("IdentificacaoTomador");
    if (!ident.CpfCnpj.empty()) GerarCpfCnpj("#36", ident.CpfCnpj);
    Gerador.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, ident.InscricaoMunicipal, "Inscrição Municipal");
    if (Provedor == proCoplan) {
      Gerador.wCampo(tcStr, "#38", "InscricaoEstadual", 1, 30, 0, ident.InscricaoEstadual, "Inscrição Estadual");
    }
    Gerador.wGrupo("/IdentificacaoTomador");
  }
  const bool exterior = abrasf_v2::kTomadorExterior.Contem(Provedor) && uf == "EX";
  if (exterior) Gerador.wCampo(tcStr, "#38", "NifTomador", 1, 40, 0, tomador.NifTomador, "");
  Gerador.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, tomador.RazaoSocial, "Razão Social ou Nome");

  if (!tomador.Endereco.Endereco.empty()) {
    if (exterior) {
      Gerador.wGrupo("EnderecoExterior");
      Gerador.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, tomador.Endereco.CodigoPais, "Código do País");
      Gerador.wCampo(tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, tomador.Endereco.Endereco, "Logradouro");
      Gerador.wGrupo("/EnderecoExterior");
    } else {
      GerarEnderecoTomador();
    }
  }
  GerarContatoTomador();
  if (Provedor == proiiBrasilv2) {
    Gerador.wCampo(tcStr, "#", "AtualizaTomador", 1, 1, 1, SimNaoNFSeParaTexto(tomador.AtualizaTomador), "****");
    Gerador.wCampo(tcStr, "#", "TomadorExterior", 1, 1, 1, SimNaoNFSeParaTexto(tomador.TomadorExterior), "****");
  }
  Gerador.wGrupo("/" + grupo);
}

void TNFSeW_ABRASFv2::GerarEnderecoTomador() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  Gerador.wGrupo("Endereco");
  if (Provedor == proSigep) {
    Gerador.wCampo(tcStr, "#39", "TipoLogradouro", 1, 50, 0, e.TipoLogradouro, "Logradouro");
    Gerador.wCampo(tcStr, "#39", "Logradouro", 1, 125, 0, e.Endereco, "Logradouro");
  } else {
    Gerador.wCampo(tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
  }
  Gerador.wCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número");
  Gerador.wCampo(tcStr, "#41", "Complemento", 1, 60, (Provedor == ProTecnos || Provedor == proNFSeBrasil) ? 1 : 0,
                 e.Complemento, "Complemento (Endereço)");
  Gerador.wCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
  const std::string cep = AbrasfV2Digitos(e.CEP);
  if (Provedor == proMegaSoft) Gerador.wCampo(tcStr, "#45", "Cep", 8, 8, 0, cep, "CEP");
  const std::string municipio = AbrasfV2Digitos(e.CodigoMunicipio);
  Gerador.wCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, municipio, "Código do Município");
  if (Provedor != proMegaSoft) Gerador.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
  const bool codigoPais = abrasf_v2::kEnderecoCodigoPaisExterior.Contem(Provedor) ? municipio == "9999999"
                                                                        : !abrasf_v2::kEnderecoSemCodigoPais.Contem(Provedor);
  if (codigoPais) Gerador.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
  if (Provedor != proMegaSoft) {
    Gerador.wCampo(tcStr, "#45", "Cep", 8, 8, abrasf_v2::kCepObrigatorio.Contem(Provedor) ? 1 : 0, cep, "CEP");
  }
  Gerador.wGrupo("/Endereco");
}

void TNFSeW_ABRASFv2::GerarContatoTomador() {
  const TContato& c = NFSe->Tomador.Contato;
  const std::string telefone = AbrasfV2Digitos(c.Telefone);
  if (Provedor == ProTecnos) {
    Gerador.wGrupo("Contato");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, 11, 1, telefone, "Telefone");
    Gerador.wCampo(tcStr, "#47", "Email", 1, 80, 1, c.Email, "Endereço de Email");
    Gerador.wGrupo("/Contato");
  } else if (Provedor == proNFSeBrasil) {
    Gerador.wCampo(tcStr, "#47", "Email", 1, 80, 1, c.Email, "Endereço de Email");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, 11, 1, telefone, "Telefone");
  } else if (Provedor != proMegaSoft && (!c.Telefone.empty() || !c.Email.empty())) {
    Gerador.wGrupo("Contato");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, 11, 0, telefone, "Telefone");
    if (Provedor == proSigep) {
      Gerador.wCampo(tcStr, "#048", "Ddd", 1, 3, 0, c.DDD, "DDD");
      Gerador.wCampo(tcStr, "#049", "TipoTelefone", 1, 2, 0, c.TipoTelefone, "Tipo Telefone");
    }
    Gerador.wCampo(tcStr, "#47", "Email", 1, 80, 0, c.Email, "Endereço de Email");
    Gerador.wGrupo("/Contato");
  }
}

void TNFSeW_ABRASFv2::GerarIntermediario() {
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  if (i.RazaoSocial.empty() && i.CpfCnpj.empty()) return;
  const bool virtual_ = Provedor == proVirtual;
  Gerador.wGrupo("Intermediario");
  Gerador.wGrupo("IdentificacaoIntermediario");
  if (virtual_) {
    const std::string digitos = AbrasfV2Digitos(i.CpfCnpj);
    const bool cnpj = digitos.size() > 11;
    Gerador.wGrupo("CpfCnpj");
    Gerador.wCampo(tcStr, "#49", "Cpf", 11, 11, 1, cnpj ? std::string() : digitos, "CPF");
    Gerador.wCampo(tcStr, "#49", "Cnpj", 14, 14, 1, cnpj ? digitos : std::string(), "CNPJ(MF)");
    Gerador.wGrupo("/CpfCnpj");
  } else {
    GerarCpfCnpj("#49", i.CpfCnpj);
  }
  Gerador.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, virtual_ ? 1 : 0, i.InscricaoMunicipal,
                 "Inscrição Municipal");
  Gerador.wGrupo("/IdentificacaoIntermediario");
  Gerador.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, abrasf_v2::kRazaoIntermediarioObrigatoria.Contem(Provedor) ? 1 : 0,
                 i.RazaoSocial, "Razão Social ou Nome");
  Gerador.wGrupo("/Intermediario");
}

void TNFSeW_ABRASFv2::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& obra = NFSe->ConstrucaoCivil;
  if (obra.CodigoObra.empty() && Provedor != ProTecnos) return;
  Gerador.wGrupo("ConstrucaoCivil");
  Gerador.wCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, obra.CodigoObra, "Código da Obra");
  Gerador.wCampo(tcStr, "#52", "Art", 1, 15, 1, obra.Art, "Arte");
  Gerador.wGrupo("/ConstrucaoCivil");
}

void TNFSeW_ABRASFv2::GerarFlagsFinais() {
  const TNFSe& nota = *NFSe;
  const bool iiBrasilMunicipio =
      Provedor == proiiBrasilv2 && nota.Servico.CodigoMunicipio == kAbrasfV2MunicipioIIBrasil;
  if (Provedor == proAdm) {
    Gerador.wCampo(tcStr, "#5", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao),
                   "Indicador de Natureza de Operação");
  }
  if (nota.RegimeEspecialTributacao != retNenhum && !abrasf_v2::kSemRegimeEspecial.Contem(Provedor)) {
    Gerador.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
                   RegimeEspecialNFSeParaTexto(nota.RegimeEspecialTributacao),
                   "Regime Especial de Tributação do ISSQN");
  }
  if (Provedor == ProTecnos) {
    Gerador.wCampo(tcStr, "#7", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao),
                   "Indicador de Natureza de Operação");
    Gerador.wCampo(tcStr, "#8", "OptanteSimplesNacional", 1, 1, 1, SimNaoNFSeParaTexto(nota.OptanteSimplesNacional),
                   "Indicador do Optante pelo Simples Nacional");
    Gerador.wCampo(tcStr, "#9", "IncentivoFiscal", 1, 1, 1, SimNaoNFSeParaTexto(nota.IncentivadorCultural),
                   "Indicador de Incentivo Fiscal");
    Gerador.wCampo(tcDe2, "#9", "PercentualCargaTributaria", 1, 5, 1, nota.PercentualCargaTributaria, "");
    Gerador.wCampo(tcDe2, "#9", "ValorCargaTributaria", 1, 15, 1, nota.ValorCargaTributaria, "");
    Gerador.wCampo(tcDe2, "#9", "PercentualCargaTributariaMunicipal", 1, 5, 1,
                   nota.PercentualCargaTributariaMunicipal, "");
    Gerador.wCampo(tcDe2, "#9", "ValorCargaTributariaMunicipal", 1, 15, 1, nota.ValorCargaTributariaMunicipal, "");
    Gerador.wCampo(tcDe2, "#9", "PercentualCargaTributariaEstadual", 1, 5, 1, nota.PercentualCargaTributariaEstadual,
                   "");
    Gerador.wCampo(tcDe2, "#9", "ValorCargaTributariaEstadual", 1, 15, 1, nota.ValorCargaTributariaEstadual, "");
  }
  if (iiBrasilMunicipio) {
    Gerador.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0, "1", "Regime Especial de Tributação do ISSQN");
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, "1", "Indicador do Optante pelo Simples Nacional");
  }
  if (Provedor == proAdm) {
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, nota.OptanteSimplesNacional == snSim ? "0" : "1",
                   "Indicador do Optante pelo Simples Nacional");
    Gerador.wCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, 1, nota.IncentivadorCultural == snSim ? "0" : "1",
                   "Indicador de Incentivo Fiscal");
  } else if (Provedor == proElotech) {
    Gerador.wCampo(tcStr, "#8", "IncentivoFiscal", 1, 1, 1, SimNaoNFSeParaTexto(nota.IncentivadorCultural),
                   "Indicador de Incentivo Fiscal");
  } else if (!abrasf_v2::kSemOptanteEIncentivo.Contem(Provedor)) {
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, SimNaoNFSeParaTexto(nota.OptanteSimplesNacional),
                   "Indicador do Optante pelo Simples Nacional");
    Gerador.wCampo(tcStr, "#8", "IncentivoFiscal", 1, 1, 1, SimNaoNFSeParaTexto(nota.IncentivadorCultural),
                   "Indicador de Incentivo Fiscal");
  }
  if (Provedor == ProTecnos) {
    Gerador.wCampo(tcStr, "#9", "OutrasInformacoes", 0, 255, 0, nota.OutrasInformacoes, "Outras Informações");
  }
  if (abrasf_v2::kInformacoesComplementares.Contem(Provedor)) {
    Gerador.wCampo(tcStr, "#9", "InformacoesComplementares", 0, 2000, 0, nota.InformacoesComplementares,
                   "Outras Informações");
  }
  if (Provedor == profintelISS && nota.Servico.CodigoMunicipio != kAbrasfV2MunicipioFintelDatas) {
    GerarValoresServico();
  }
  if (abrasf_v2::kProducaoESenha.Contem(Provedor)) {
    Gerador.wCampo(tcStr, "#9", "Producao", 1, 1, 1, SimNaoNFSeParaTexto(nota.Producao), "Identificação do Ambiente");
  }
  if (Provedor == ProTecnos) {
    const TEndereco& endereco = nota.PrestadorServico.Endereco;
    Gerador.wCampo(tcStr, "#1", "TipoNota", 1, 1, 1, "1", "Identificação do Ambiente");
    Gerador.wCampo(tcStr, "#44", "SiglaUF", 2, 2, 0, endereco.UF, "Sigla da UF");
    Gerador.wCampo(tcStr, "#4", "IdCidade", 7, 7, 1, endereco.CodigoMunicipio, "Código do Município");
    for (const char* tag : {"EspecieDocumento", "SerieTalonario", "FormaPagamento", "NumeroParcelas"}) {
      Gerador.wCampo(tcStr, "#1", tag, 1, 1, 1, "0", "Identificação do Ambiente");
    }
  }
  if (Provedor == proiiBrasilv2 && nota.Quartos.Count() > 0) {
    Gerador.wGrupo("Quartos");
    for (int i = 0; i < nota.Quartos.Count(); ++i) {
      const TQuartoCollectionItem& q = *nota.Quartos.GetItem(i);
      Gerador.wGrupo("Quarto");
      Gerador.wCampo(tcInt, "#1", "CodigoInternoQuarto", 1, 9, 1, q.CodigoInternoQuarto, "Codigo Interno do Quarto");
      Gerador.wCampo(tcInt, "#1", "QtdHospedes", 1, 9, 1, q.QtdHospedes, "Identificação do Ambiente");
      Gerador.wCampo(tcDat, "#1", "CheckIn", 10, 10, 1, AbrasfV2Data(q.CheckIn), "Quantidade de Hospedes");
      Gerador.wCampo(tcInt, "#1", "QtdDiaria", 1, 9, 1, q.QtdDiarias, "Quantidade de Diarias");
      Gerador.wCampo(tcDe2, "#1", "ValorDiaria", 1, 15, 1, AbrasfV2Valor(q.ValorDiaria), "Valor da Diaria");
      Gerador.wGrupo("/Quarto");
    }
    Gerador.wGrupo("/Quartos");
  }
}

// ---- Service groups --------------------------------------------------------------------------

void TNFSeW_ABRASFv2::GerarValoresDoServico() {
  const TValores& v = NFSe->Servico.Valores;
  const auto valor = [this](const char* id, const char* tag, Currency c, int16_t occ, const char* descricao) {
    Gerador.wCampo(tcDe2, id, tag, 1, 15, occ, AbrasfV2Valor(c), descricao);
  };
  const auto federais = [&](int16_t occ) {
    valor("#15", "ValorPis", v.ValorPis, occ, "Valor do PIS");
    valor("#16", "ValorCofins", v.ValorCofins, occ, "Valor do COFINS");
    valor("#17", "ValorInss", v.ValorInss, occ, "Valor do INSS");
    valor("#18", "ValorIr", v.ValorIr, occ, "Valor do IR");
    valor("#19", "ValorCsll", v.ValorCsll, occ, "Valor do CSLL");
  };
  const auto outras = [&](int16_t occ) {
    valor("#23", "OutrasRetencoes", v.OutrasRetencoes, occ, "Valor de Outras Retenções");
  };
  const auto iss = [&](int16_t occ) { valor("#21", "ValorIss", v.ValorIss, occ, "Valor do Imposto sobre Serviço"); };

  if (Provedor == ProTecnos) {
    valor("#13", "BaseCalculoCRS", Currency(), 1, "Valor do Serviço");
    valor("#13", "IrrfIndenizacao", Currency(), 1, "Valor do Serviço");
  }
  valor("#13", "ValorServicos", v.ValorServicos, 1, "Valor do Serviço");

  if (abrasf_v2::kRetencoesGrupoA.Contem(Provedor) || Provedor == ProTecnos) {
    valor("#14", "ValorDeducoes", v.ValorDeducoes, 1, "Valor das deduções para ISSQN");
    federais(1);
    outras(1);
    if (Provedor == ProTecnos) iss(1);
  } else {
    valor("#14", "ValorDeducoes", v.ValorDeducoes, Provedor == proSimplISSv2 ? 1 : 0,
          "Valor das deduções para ISSQN");
    if (abrasf_v2::kRetencoesObrigatorias.Contem(Provedor)) {
      federais(1);
      outras(0);
    } else if (abrasf_v2::kRetencoesSemOutras.Contem(Provedor)) {
      federais(1);
    } else {
      federais(0);
      outras(0);
    }
    if (abrasf_v2::kValorIssObrigatorio.Contem(Provedor)) {
      iss(1);
    } else if (!abrasf_v2::kSemValorIss.Contem(Provedor)) {
      iss(0);
    }
  }

  if (Provedor == proSimplISSv2) outras(1);
  if (Provedor == proSimplISSv2 || Provedor == proDeISS) {
    Gerador.wCampo(tcDe2, "#22", "ValTotTributos", 1, 15, 1, AbrasfV2Valor(v.ValorTotalTributos), "");
  }
  if (abrasf_v2::kBaseCalculo.Contem(Provedor)) {
    valor("#24", "BaseCalculo", v.BaseCalculo, 0, "Valor da Base de Cálculo do ISSQN");
  }
  if (abrasf_v2::kValorIssAdianteOpcional.Contem(Provedor)) {
    iss(0);
  } else if (abrasf_v2::kValorIssAdianteObrigatorio.Contem(Provedor)) {
    iss(1);
  }

  // The rate, in the type and occurrence of the provider.
  const TnfseSimNao optante = NFSe->OptanteSimplesNacional;
  dfe::TOrvoTipoCampo tipo = tcDe4;
  int16_t occ = 0;
  if (abrasf_v2::kAliquotaDe2Opcional.Contem(Provedor)) {
    tipo = tcDe2;
  } else if (abrasf_v2::kAliquotaDe4Obrigatoria.Contem(Provedor)) {
    occ = 1;
  } else if (Provedor == proGoiania) {
    occ = optante == snNao ? 1 : 0;
  } else if (abrasf_v2::kAliquotaDe2Obrigatoria.Contem(Provedor)) {
    tipo = tcDe2;
    occ = 1;
  } else if (Provedor == proPronimv2) {
    occ = optante == snSim ? 1 : 0;
  } else if (Provedor == proModernizacaoPublica) {
    tipo = tcDe2;
    occ = optante == snNao ? 1 : 0;
  }
  Gerador.wCampo(tipo, "#25", "Aliquota", 1, 5, occ, rtl::Variant(v.Aliquota), "Alíquota");

  const auto incondicionado = [&](int16_t occ_) {
    valor("#27", "DescontoIncondicionado", v.DescontoIncondicionado, occ_, "Valor Desconto Incondicionado");
  };
  const auto condicionado = [&](int16_t occ_) {
    valor("#28", "DescontoCondicionado", v.DescontoCondicionado, occ_, "Valor Desconto Condicionado");
  };
  if (abrasf_v2::kDescontosObrigatorios.Contem(Provedor)) {
    incondicionado(1);
    condicionado(1);
  } else if (abrasf_v2::kDescontosOpcionais.Contem(Provedor)) {
    incondicionado(0);
    condicionado(0);
  } else if (Provedor == proCenti) {
    incondicionado(0);
  } else if (abrasf_v2::kSoDescontoIncondicionado.Contem(Provedor)) {
    incondicionado(1);
  } else {
    valor("#27", "DescontoCondicionado", v.DescontoCondicionado, 0, "Valor Desconto Condicionado");
    valor("#28", "DescontoIncondicionado", v.DescontoIncondicionado, 0, "Valor Desconto Incondicionado");
  }
}

void TNFSeW_ABRASFv2::GerarServico() {
  const TDadosServico& s = NFSe->Servico;
  const TValores& v = s.Valores;
  Gerador.wGrupo("Servico");
  if (Provedor == ProTecnos) Gerador.wGrupo("tcDadosServico");
  Gerador.wGrupo("Valores");
  GerarValoresDoServico();
  Gerador.wGrupo("/Valores");

  if (Provedor != proGoiania && Provedor != proSigep) {
    Gerador.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaNFSeParaTexto(v.IssRetido, Provedor),
                   "Indicador de ISS Retido");
  }
  if (abrasf_v2::kResponsavelRetencaoSempre.Contem(Provedor) ||
      (!abrasf_v2::kSemResponsavelRetencao.Contem(Provedor) && v.IssRetido != stNormal)) {
    Gerador.wCampo(tcStr, "#21", "ResponsavelRetencao", 1, 1, 1, ResponsavelRetencaoNFSeParaTexto(s.ResponsavelRetencao),
                   "Indicador de Responsável pela Retenção");
  }
  if (!abrasf_v2::kSemItemListaServico.Contem(Provedor)) {
    std::string item = s.ItemListaServico;
    int16_t occ = 0;
    if (abrasf_v2::kItemListaDigitos.Contem(Provedor)) {
      item = AbrasfV2Digitos(item);
    } else if (abrasf_v2::kItemListaSemZero.Contem(Provedor)) {
      if (!item.empty() && item.front() == '0') item = item.substr(1, 4);
    } else if (Provedor == proNotaInteligente) {
      occ = 1;
    }
    Gerador.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, occ, item, "Lista Prestação de Serviços");
    Gerador.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, abrasf_v2::kCnaeObrigatorio.Contem(Provedor) ? 1 : 0,
                   AbrasfV2Digitos(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  }
  const std::string discriminacao = AbrasfV2TrocarTodos(s.Discriminacao, ";", QuebradeLinha);
  const auto tributacao = [&](bool digitos, int16_t occ) {
    Gerador.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, occ,
                   digitos ? AbrasfV2Digitos(s.CodigoTributacaoMunicipio) : s.CodigoTributacaoMunicipio,
                   "Codigo de tributação pelo ISSQN do municipio");
  };
  const auto descricao = [&]() {
    Gerador.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, "Discriminação do Serviço");
  };
  if (Provedor != proElotech && Provedor != proMegaSoft) {
    if (abrasf_v2::kTributacaoDigitosObrigatoria.Contem(Provedor)) {
      tributacao(true, 1);
    } else if (abrasf_v2::kTributacaoSemFiltro.Contem(Provedor)) {
      tributacao(false, 0);
    } else {
      tributacao(true, 0);
    }
    descricao();
  }
  if (Provedor == proElotech) {
    descricao();
    tributacao(false, 0);
  }
  Gerador.wCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, AbrasfV2Digitos(s.CodigoMunicipio), "Código do Município");
  if (Provedor == proMegaSoft) {
    tributacao(false, 0);
    descricao();
  }
  if (!abrasf_v2::kServicoSemCodigoPais.Contem(Provedor)) {
    if (abrasf_v2::kServicoCodigoPaisObrigatorio.Contem(Provedor)) {
      Gerador.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 1, s.CodigoPais, "Código do País");
    } else if (Provedor != proAbacov2 || s.ExigibilidadeISS == exiExportacao) {
      Gerador.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");
    }
  }
  if (!abrasf_v2::kSemExigibilidade.Contem(Provedor)) {
    if (Provedor == proSigep) {
      Gerador.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, "0" + ExigibilidadeISSNFSeParaTexto(s.ExigibilidadeISS),
                     "Indicador da Exigibilidade do ISS");
    } else if (Provedor != proiiBrasilv2) {
      Gerador.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, ExigibilidadeISSNFSeParaTexto(s.ExigibilidadeISS),
                     "Indicador da Exigibilidade do ISS");
    }
    if (Provedor != proSigep && Provedor != proiiBrasilv2) {
      Gerador.wCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, abrasf_v2::kIncidenciaObrigatoria.Contem(Provedor) ? 1 : 0,
                     s.MunicipioIncidencia, "Municipio de Incidencia");
    }
  }
  Gerador.wCampo(tcStr, "#37", "NumeroProcesso", 1, 30, Provedor == ProTecnos ? 1 : 0, s.NumeroProcesso,
                 "Número do Processo");
  if (Provedor == ProTecnos) Gerador.wGrupo("/tcDadosServico");
  if (Provedor == proElotech) GerarListaItensServico();
  Gerador.wGrupo("/Servico");
}

void TNFSeW_ABRASFv2::GerarListaServicos() {
  const TDadosServico& s = NFSe->Servico;
  const bool systemPro = Provedor == proSystemPro;
  if (!systemPro) Gerador.wGrupo("ListaServicos");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *s.ItemServico.GetItem(i);
    const auto valor = [&](const char* id, const char* tag, Currency c, int16_t occ, const char* descricao) {
      Gerador.wCampo(tcDe2, id, tag, 1, 15, occ, AbrasfV2Valor(c), descricao);
    };
    Gerador.wGrupo("Servico");
    Gerador.wGrupo("Valores");
    valor("#13", "ValorServicos", item.ValorServicos, 1, "Valor do Serviço");
    valor("#14", "ValorDeducoes", item.ValorDeducoes, 1, "Valor das deduções para ISSQN");
    valor("#21", "ValorIss", item.ValorIss, 1, "Valor do Imposto sobre Serviço");
    if (systemPro) {
      valor("", "ValorTTS", item.ValorTaxaTurismo, 0, "");
      valor("", "QuantDiarias", item.QuantidadeDiaria, 0, "");
    }
    Gerador.wCampo(tcDe2, "#25", "Aliquota", 1, 5, 1, rtl::Variant(item.Aliquota), "Alíquota");
    valor("#24", "BaseCalculo", item.BaseCalculo, 1, "Valor da Base de Cálculo do ISSQN");
    if (systemPro) {
      valor("#27", "DescontoIncondicionado", item.DescontoIncondicionado, 0, "Valor Desconto Incondicionado");
      valor("#28", "DescontoCondicionado", item.DescontoCondicionado, 0, "Valor Desconto Condicionado");
      valor("#15", "ValorPis", item.ValorPis, 1, "Valor do PIS");
      valor("#16", "ValorCofins", item.ValorCofins, 1, "Valor do COFINS");
      valor("#17", "ValorInss", item.ValorInss, 1, "Valor do INSS");
      valor("#18", "ValorIr", item.ValorIr, 1, "Valor do IR");
      valor("#19", "ValorCsll", item.ValorCsll, 1, "Valor do CSLL");
    }
    Gerador.wGrupo("/Valores");
    Gerador.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaNFSeParaTexto(s.Valores.IssRetido),
                   "Indicador de ISS Retido");
    Gerador.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, s.ItemListaServico, "Lista Prestação de Serviços");
    Gerador.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, 0, AbrasfV2Digitos(s.CodigoCnae),
                   "Classificação Nacional de Atividades Econômicas");
    Gerador.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, AbrasfV2Digitos(s.CodigoTributacaoMunicipio),
                   "Codigo de tributação pelo ISSQN do municipio");
    Gerador.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1,
                   AbrasfV2TrocarTodos(item.Discriminacao, ";", QuebradeLinha), "Discriminação do Serviço");
    Gerador.wCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, AbrasfV2Digitos(s.CodigoMunicipio),
                   "Código do Município");
    Gerador.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, s.CodigoPais, "Código do País");
    Gerador.wCampo(tcStr, "#35", "ExigibilidadeISS", 1, 1, 1, ExigibilidadeISSNFSeParaTexto(s.ExigibilidadeISS),
                   "Indicador da Exigibilidade do ISS");
    Gerador.wCampo(tcInt, "#36", "MunicipioIncidencia", 7, 7, 0, s.MunicipioIncidencia, "Municipio de Incidencia");
    Gerador.wCampo(tcStr, "#37", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
    if (systemPro && s.Valores.IssRetido != stNormal) {
      Gerador.wCampo(tcStr, "#21", "ResponsavelRetencao", 1, 1, 1,
                     ResponsavelRetencaoNFSeParaTexto(s.ResponsavelRetencao), "Indicador de Responsável pela Retenção");
    }
    Gerador.wGrupo("/Servico");
  }
  if (!systemPro) Gerador.wGrupo("/ListaServicos");
}

void TNFSeW_ABRASFv2::GerarValoresServico() {
  const TValores& v = NFSe->Servico.Valores;
  Gerador.wGrupo("ValoresServico");
  const auto valor = [this](const char* id, const char* tag, Currency c, const char* descricao) {
    Gerador.wCampo(tcDe2, id, tag, 1, 15, 1, AbrasfV2Valor(c), descricao);
  };
  valor("#15", "ValorPis", v.ValorPis, "Valor do PIS");
  valor("#16", "ValorCofins", v.ValorCofins, "Valor do COFINS");
  valor("#17", "ValorInss", v.ValorInss, "Valor do INSS");
  valor("#18", "ValorIr", v.ValorIr, "Valor do IR");
  valor("#19", "ValorCsll", v.ValorCsll, "Valor do CSLL");
  valor("#21", "ValorIss", v.ValorIss, "Valor do Imposto sobre Serviço");
  valor("#13", "ValorLiquidoNfse", v.ValorLiquidoNfse, "Valor Liquido da NFS-e");
  valor("#13", "ValorServicos", v.ValorServicos, "Valor do Serviço");
  Gerador.wGrupo("/ValoresServico");
}

void TNFSeW_ABRASFv2::GerarListaItensServico() {
  const TDadosServico& s = NFSe->Servico;
  Gerador.wGrupo("ListaItensServico");
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = *s.ItemServico.GetItem(i);
    Gerador.wGrupo("ItemServico");
    Gerador.wCampo(tcStr, "", "ItemListaServico", 1, 6, 1, item.ItemListaServico, "");
    // The item's CNAE is a number of seven digits, as the service's: "6201-5/01" goes as 6201501.
    Gerador.wCampo(tcStr, "", "CodigoCnae", 1, 7, 0, AbrasfV2Digitos(s.CodigoCnae), "");
    Gerador.wCampo(tcStr, "", "Descricao", 1, 20, 0, item.Descricao, "");
    Gerador.wCampo(tcStr, "", "Tributavel", 1, 1, 0, SimNaoNFSeParaTexto(item.Tributavel), "");
    Gerador.wCampo(tcDe2, "", "Quantidade", 0, 17, 0, AbrasfV2Valor(item.Quantidade), "");
    Gerador.wCampo(tcDe2, "", "ValorUnitario", 0, 17, 0, AbrasfV2Valor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "", "ValorDesconto", 0, 17, 1, AbrasfV2Valor(item.DescontoCondicionado), "");
    Gerador.wCampo(tcDe2, "", "ValorLiquido", 0, 17, 1, AbrasfV2Valor(item.ValorTotal), "");
    Gerador.wGrupo("/ItemServico");
  }
  Gerador.wGrupo("/ListaItensServico");
}

}  // namespace orvo::nfse_legacy
