#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1.h"

#include <initializer_list>

#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

bool AbrasfV1ProvedorEm(TnfseProvedor provedor, std::initializer_list<TnfseProvedor> lista) {
  for (const TnfseProvedor p : lista) {
    if (p == provedor) return true;
  }
  return false;
}

rtl::Variant AbrasfV1Valor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

rtl::Variant AbrasfV1Data(TDateTime data) { return rtl::Variant::FromDateTime(data); }

std::string AbrasfV1Digitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

// An attribute value as the document holds it: the five XML special characters as entities, so
// a caller's text (an RPS series, a number) can never end the attribute or the tag.
std::string AbrasfV1ValorAtributo(std::string_view texto) { return foundation::TraduzirEntidadesXml(texto); }

std::string AbrasfV1TrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// The providers whose zero amounts are written ("0.00") instead of left out.
bool AbrasfV1ValoresEstritos(TnfseProvedor p) {
  return AbrasfV1ProvedorEm(p, {proISSNet, proGINFES, proRecife, proThema, proPronim, proNFSeBrasil, proDSFSJC});
}

// The providers whose schema takes the conditional discount before the unconditional one (Betha
// 1.00's types end the amounts with ValorIssRetido, DescontoCondicionado, DescontoIncondicionado).
constexpr TConjuntoProvedores kAbrasfV1DescontoCondicionadoPrimeiro{proBetha};

// The municipality whose service description is written without the text cleaning.
constexpr std::string_view kAbrasfV1MunicipioSemLimpeza = "3304557";

}  // namespace

std::string TNFSeW_ABRASFv1::ObterNomeArquivo() { return AbrasfV1Digitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_ABRASFv1::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  if (AbrasfV1ProvedorEm(Provedor, {proProdemge, proBHISS, proNatal, proPronim, proNFSeBrasil, proTinus})) {
    DefTipos = ServicoEnviar;
  }
  if (Provedor == proWebISS) DefTipos.clear();
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty() && DefTipos.front() != '/') DefTipos.insert(0, "/");

  const std::string prefixo = rtl::Trim(Prefixo4);
  if (!prefixo.empty()) {
    std::string nome = Prefixo4;
    if (const size_t dois = nome.find(':'); dois != std::string::npos) nome.erase(dois, 1);
    Atributo = " xmlns:" + nome + "=\"" + URL + DefTipos + "\"";
  } else {
    Atributo = " xmlns=\"" + URL + DefTipos + "\"";
  }
  if (Provedor == proISSDigital && !nota.NumeroLote.empty()) {
    Atributo = " Id=\"" + AbrasfV1ValorAtributo(nota.IdentificacaoRps.Numero) + "\"";
  }

  Gerador.Prefixo.clear();
  if (Provedor == proBetha || Provedor == proNFSeBrasil) {
    Gerador.wGrupo("Rps");
  } else {
    Gerador.wGrupo("Rps" + Atributo);
  }

  if (AbrasfV1ProvedorEm(Provedor, {proRecife, proSalvador, proSmarAPDv1})) {
    nota.InfID.ID = "rps" + AbrasfV1Digitos(nota.IdentificacaoRps.Numero);
  } else {
    nota.InfID.ID = AbrasfV1Digitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  }

  Gerador.Prefixo = Prefixo4;
  GerarInfRps();
  Gerador.Prefixo.clear();
  Gerador.wGrupo("/Rps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_ABRASFv1::GerarInfRps() {
  TNFSe& nota = *NFSe;
  if (Identificador.empty()) {
    Gerador.wGrupo("InfRps");
  } else {
    const std::string& id = Provedor == proNFSeBrasil ? nota.IdentificacaoRps.Numero : nota.InfID.ID;
    Gerador.wGrupo("InfRps " + Identificador + "=\"" + AbrasfV1ValorAtributo(id) + "\"");
  }

  GerarIdentificacaoRps();
  Gerador.wCampo(tcDatHor, "#4", "DataEmissao", 19, 19, 1, AbrasfV1Data(nota.DataEmissao), "Data de emissão");
  Gerador.wCampo(tcStr, "#5", "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoNFSeParaTexto(nota.NaturezaOperacao),
                 "Indicador de Natureza de Operação");
  if (nota.RegimeEspecialTributacao != retNenhum && Provedor != proPublica && Provedor != proDBSeller) {
    Gerador.wCampo(tcStr, "#6", "RegimeEspecialTributacao", 1, 1, 0,
                   RegimeEspecialNFSeParaTexto(nota.RegimeEspecialTributacao),
                   "Regime Especial de Tributação do ISSQN");
  }
  if (Provedor != proNFSeBrasil) {
    Gerador.wCampo(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1, SimNaoNFSeParaTexto(nota.OptanteSimplesNacional),
                   "Indicador do Optante pelo Simples Nacional");
    Gerador.wCampo(tcStr, "#8", "IncentivadorCultural", 1, 1, 1, SimNaoNFSeParaTexto(nota.IncentivadorCultural),
                   "Indicador de Incentivador Cultural");
  }
  Gerador.wCampo(tcStr, "#9", "Status", 1, 1, 1, StatusRPSNFSeParaTexto(nota.Status), "Indicador de Status");
  if (AbrasfV1ProvedorEm(Provedor, {proBetha, proSimplISS, proFISSLex})) {
    Gerador.wCampo(tcStr, "#11", "OutrasInformacoes", 1, 255, 0, nota.OutrasInformacoes, "Outras Informações");
  }
  GerarRpsSubstituido();
  GerarServico();
  GerarPrestador();
  GerarTomador();
  GerarIntermediarioServico();
  GerarConstrucaoCivil();
  if (Provedor == proBetha || Provedor == proPublica) GerarCondicaoPagamento();

  Gerador.wGrupo("/InfRps");
}

void TNFSeW_ABRASFv1::GerarIdentificacaoRps() {
  const TIdentificacaoRps& rps = NFSe->IdentificacaoRps;
  Gerador.wGrupo("IdentificacaoRps");
  Gerador.wCampo(tcStr, "#1", "Numero", 1, 15, 1, AbrasfV1Digitos(rps.Numero), "Numero do RPS");
  Gerador.wCampo(tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS");
  Gerador.wCampo(tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(rps.Tipo), "Tipo do RPS");
  Gerador.wGrupo("/IdentificacaoRps");
}

void TNFSeW_ABRASFv1::GerarRpsSubstituido() {
  const TIdentificacaoRps& rps = NFSe->RpsSubstituido;
  if (rps.Numero.empty()) return;
  Gerador.wGrupo("RpsSubstituido");
  Gerador.wCampo(tcStr, "#10", "Numero", 1, 15, 1, AbrasfV1Digitos(rps.Numero), "Numero do RPS Substituido");
  Gerador.wCampo(tcStr, "#11", "Serie", 1, 5, 1, rps.Serie, "Serie do RPS Substituido");
  Gerador.wCampo(tcStr, "#12", "Tipo", 1, 1, 1, TipoRPSNFSeParaTexto(rps.Tipo), "Tipo do RPS Substituido");
  Gerador.wGrupo("/RpsSubstituido");
}

void TNFSeW_ABRASFv1::GerarServico() {
  const TNFSe& nota = *NFSe;
  const TDadosServico& servico = nota.Servico;
  Gerador.wGrupo("Servico");
  GerarValores();

  if (Provedor != proNFSeBrasil) {
    std::string item = servico.ItemListaServico;
    std::string descricao = "Lista Prestação de Serviços";
    if (AbrasfV1ProvedorEm(Provedor, {proISSNet, proWebISS, proAbaco, proBetha, proRecife, proIssCuritiba})) {
      item = AbrasfV1Digitos(item);
    } else if (Provedor == proSimplISS) {
      if (!item.empty() && item.front() == '0') item.erase(0, 1);
      descricao.clear();
    }
    Gerador.wCampo(tcStr, "#29", "ItemListaServico", 1, 5, 1, item, descricao);
  } else {
    Gerador.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, servico.CodigoTributacaoMunicipio,
                   "Codigo de tributação pelo ISSQN do municipio");
  }
  if (Provedor != proPublica) {
    Gerador.wCampo(tcStr, "#30", "CodigoCnae", 1, 7, Provedor == proNFSeBrasil ? 1 : 0,
                   AbrasfV1Digitos(servico.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  }
  if (Provedor != proPublica && Provedor != proNFSeBrasil) {
    Gerador.wCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, servico.CodigoTributacaoMunicipio,
                   "Codigo de tributação pelo ISSQN do municipio");
  }

  const std::string discriminacao = AbrasfV1TrocarTodos(servico.Discriminacao, ";", QuebradeLinha);
  if (nota.PrestadorServico.Endereco.CodigoMunicipio == kAbrasfV1MunicipioSemLimpeza) {
    // This municipality takes the description as typed (accents, blanks and line breaks kept);
    // the XML special characters are still written as entities so the text stays inside it.
    Gerador.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, AbrasfV1ValorAtributo(discriminacao),
                   "Discriminação do Serviço", false);
  } else {
    Gerador.wCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, discriminacao, "Discriminação do Serviço");
  }
  if (Provedor == proPublica) {
    Gerador.wCampo(tcStr, "", "InformacoesComplementares", 1, 255, 0, nota.OutrasInformacoes, "");
  }
  Gerador.wCampo(tcStr, "#33", Provedor == proISSNet ? "MunicipioPrestacaoServico" : "CodigoMunicipio", 1, 7, 1,
                 AbrasfV1Digitos(servico.CodigoMunicipio), "Código do Município");
  if (Provedor == proSimplISS) GerarItensServico();
  Gerador.wGrupo("/Servico");
}

void TNFSeW_ABRASFv1::GerarValores() {
  const TValores& v = NFSe->Servico.Valores;
  const int16_t occ = AbrasfV1ValoresEstritos(Provedor) ? 1 : 0;
  const bool issRetidoNoFim = AbrasfV1ProvedorEm(Provedor, {proBetha, proGovBR, proPronim});

  Gerador.wGrupo("Valores");
  Gerador.wCampo(tcDe2, "#13", "ValorServicos", 1, 15, 1, AbrasfV1Valor(v.ValorServicos), "Valor do Serviço");
  Gerador.wCampo(tcDe2, "#14", "ValorDeducoes", 1, 15, occ, AbrasfV1Valor(v.ValorDeducoes),
                 "Valor das deduções para ISSQN");
  if (Provedor == proRecife) {
    Gerador.wCampo(tcDe2, "#14", "ValorTotalRecebido", 1, 15, 1, AbrasfV1Valor(v.ValorTotalRecebido),
                   "Valor Total Recebido");
  }
  Gerador.wCampo(tcDe2, "#15", "ValorPis", 1, 15, occ, AbrasfV1Valor(v.ValorPis), "Valor do PIS");
  Gerador.wCampo(tcDe2, "#16", "ValorCofins", 1, 15, occ, AbrasfV1Valor(v.ValorCofins), "Valor do COFINS");
  Gerador.wCampo(tcDe2, "#17", "ValorInss", 1, 15, occ, AbrasfV1Valor(v.ValorInss), "Valor do INSS");
  Gerador.wCampo(tcDe2, "#18", "ValorIr", 1, 15, occ, AbrasfV1Valor(v.ValorIr), "Valor do IR");
  Gerador.wCampo(tcDe2, "#19", "ValorCsll", 1, 15, occ, AbrasfV1Valor(v.ValorCsll), "Valor do CSLL");
  Gerador.wCampo(tcStr, "#20", "IssRetido", 1, 1, 1, SituacaoTributariaNFSeParaTexto(v.IssRetido),
                 "Indicador de ISS Retido");
  Gerador.wCampo(tcDe2, "#21", "ValorIss", 1, 15, occ, AbrasfV1Valor(v.ValorIss), "Valor do Imposto sobre Serviço");
  if (!issRetidoNoFim && Provedor != proNFSeBrasil) {
    Gerador.wCampo(tcDe2, "#22", "ValorIssRetido", 1, 15, 0, AbrasfV1Valor(v.ValorIssRetido), "Valor Retenção ISS");
  }
  Gerador.wCampo(tcDe2, "#23", "OutrasRetencoes", 1, 15,
                 AbrasfV1ProvedorEm(Provedor, {proPronim, proNFSeBrasil}) ? 1 : 0, AbrasfV1Valor(v.OutrasRetencoes),
                 "Valor de Outras Retenções");
  if (Provedor != proNFSeBrasil) {
    Gerador.wCampo(tcDe2, "#24", "BaseCalculo", 1, 15, AbrasfV1ProvedorEm(Provedor, {proNatal, proPronim}) ? 1 : 0,
                   AbrasfV1Valor(v.BaseCalculo), "Valor da Base de Cálculo do ISSQN");
  }
  GerarAliquota();
  if (Provedor != proNFSeBrasil) {
    Gerador.wCampo(tcDe2, "#26", "ValorLiquidoNfse", 1, 15, 0, AbrasfV1Valor(v.ValorLiquidoNfse),
                   "Valor Liquido da NFS-e");
  }
  if (issRetidoNoFim) {
    Gerador.wCampo(tcDe2, "#22", "ValorIssRetido", 1, 15, 0, AbrasfV1Valor(v.ValorIssRetido), "Valor Retenção ISS");
  }
  const int16_t occDescontos = Provedor == proNFSeBrasil ? 1 : 0;
  const auto condicionado = [&] {
    Gerador.wCampo(tcDe2, "#28", "DescontoCondicionado", 1, 15, occDescontos, AbrasfV1Valor(v.DescontoCondicionado),
                   "Valor Desconto Condicionado");
  };
  if (kAbrasfV1DescontoCondicionadoPrimeiro.Contem(Provedor)) condicionado();
  Gerador.wCampo(tcDe2, "#27", "DescontoIncondicionado", 1, 15, occDescontos, AbrasfV1Valor(v.DescontoIncondicionado),
                 "Valor Desconto Incondicionado");
  if (!kAbrasfV1DescontoCondicionadoPrimeiro.Contem(Provedor)) condicionado();
  Gerador.wGrupo("/Valores");
}

// The rate, in the type, scale and occurrence of the provider.
void TNFSeW_ABRASFv1::GerarAliquota() {
  const TNFSe& nota = *NFSe;
  const double aliquota = nota.Servico.Valores.Aliquota;
  dfe::TOrvoTipoCampo tipo = tcDe4;
  double valor = aliquota;
  int16_t occ = 0;
  if (AbrasfV1ProvedorEm(Provedor, {proISSNet, proWebISS, proGovBR, proPronim, proMetropolisWeb, proDSFSJC})) {
    occ = 1;
  } else if (Provedor == proGINFES) {
    valor = aliquota / 100;
    occ = nota.OptanteSimplesNacional == snSim ? 1 : 0;
  } else if (AbrasfV1ProvedorEm(Provedor, {proAbaco, proRJ, proPublica, proBHISS})) {
    valor = aliquota / 100;
  } else if (Provedor == proRecife) {
    occ = nota.OptanteSimplesNacional == snNao ? 1 : 0;
  } else if (Provedor == proThema) {
    valor = aliquota / 100;
    occ = 1;
  } else if (Provedor == proNFSeBrasil) {
    tipo = tcDe2;
    occ = 1;
  }
  Gerador.wCampo(tipo, "#25", "Aliquota", 1, 5, occ, rtl::Variant(valor), "Alíquota");
}

void TNFSeW_ABRASFv1::GerarItensServico() {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.GetItem(i);
    Gerador.wGrupo("ItensServico");
    Gerador.wCampo(tcStr, "#33a", "Descricao", 1, 100, 1, item.Descricao, "Descrição do serviço");
    Gerador.wCampo(tcDe2, "#33b", "Quantidade", 1, 15, 1, AbrasfV1Valor(item.Quantidade), "Quantidade");
    Gerador.wCampo(tcDe4, "#33c", "ValorUnitario", 1, 15, 1, AbrasfV1Valor(item.ValorUnitario), "Valor Unitário");
    Gerador.wGrupo("/ItensServico");
  }
  if (itens.Count() > 10) {
    Gerador.wAlerta("#33a", "ItensServico", "Quantidade de Itens na lista",
                    "Número de ocorrências maior que o máximo permitido - Máximo 10");
  }
}

void TNFSeW_ABRASFv1::GerarPrestador() {
  const TIdentificacaoPrestador& prestador = NFSe->Prestador;
  const std::string documento = AbrasfV1Digitos(prestador.Cnpj);
  Gerador.wGrupo("Prestador");
  if (Provedor == proISSNet || Provedor == proActcon) {
    Gerador.wGrupo("CpfCnpj");
    if (documento.size() > 11) {
      Gerador.wCampo(tcStr, "#34", "Cnpj", 14, 14, 1, documento, "CNPJ(MF)");
    } else {
      Gerador.wCampo(tcStr, "#34", "Cpf", 11, 11, 1, documento, "CPF");
    }
    Gerador.wGrupo("/CpfCnpj");
  } else {
    Gerador.wCampo(tcStr, "#34", "Cnpj", 14, 14, 1, documento, "CNPJ(MF)");
  }
  Gerador.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, prestador.InscricaoMunicipal, "Inscrição Municipal");
  Gerador.wGrupo("/Prestador");
}

void TNFSeW_ABRASFv1::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TIdentificacaoTomador& id = tomador.IdentificacaoTomador;
  const TEndereco& endereco = tomador.Endereco;
  if (id.CpfCnpj.empty() && tomador.RazaoSocial.empty() && endereco.Endereco.empty() &&
      tomador.Contato.Telefone.empty() && tomador.Contato.Email.empty()) {
    Gerador.wCampo(tcStr, "#", "Tomador", 0, 1, 1, "", "");
    return;
  }

  Gerador.wGrupo("Tomador");
  const bool semIdentificacao =
      endereco.UF == "EX" || (id.CpfCnpj.empty() && id.InscricaoMunicipal.empty() && id.InscricaoEstadual.empty());
  if (!semIdentificacao || AbrasfV1ProvedorEm(Provedor, {proISSNet, proSimplISS, proFISSLex, proPronim, proLexsom})) {
    Gerador.wGrupo("IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) {
      const std::string documento = AbrasfV1Digitos(id.CpfCnpj);
      Gerador.wGrupo("CpfCnpj");
      if (documento.size() > 11) {
        Gerador.wCampo(tcStr, "#36", "Cnpj", 14, 14, 1, documento, "CNPJ(MF)");
      } else {
        Gerador.wCampo(tcStr, "#36", "Cpf", 11, 11, 1, documento, "CPF");
      }
      Gerador.wGrupo("/CpfCnpj");
    }
    Gerador.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, "Inscrição Municipal");
    if (AbrasfV1ProvedorEm(Provedor, {proBetha, proSimplISS, proFISSLex})) {
      Gerador.wCampo(tcStr, "#38", "InscricaoEstadual", 1, 20, 0, id.InscricaoEstadual, "Inscrição Estadual");
    }
    Gerador.wGrupo("/IdentificacaoTomador");
  }

  Gerador.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, tomador.RazaoSocial, "Razão Social ou Nome");

  if (!endereco.Endereco.empty() || !endereco.Numero.empty() || !endereco.Bairro.empty() ||
      !endereco.CodigoMunicipio.empty() || !endereco.UF.empty() || !endereco.CEP.empty()) {
    const bool issnet = Provedor == proISSNet;
    Gerador.wGrupo("Endereco");
    Gerador.wCampo(tcStr, "#39", "Endereco", 1, 125, 0, endereco.Endereco, "Logradouro");
    Gerador.wCampo(tcStr, "#40", "Numero", 1, 10, 0, endereco.Numero, "Número");
    Gerador.wCampo(tcStr, "#41", "Complemento", 1, 60, Provedor == proNFSeBrasil ? 1 : 0, endereco.Complemento,
                   "Complemento (Endereço)");
    Gerador.wCampo(tcStr, "#42", "Bairro", 1, 60, 0, endereco.Bairro, "Bairro");
    Gerador.wCampo(tcStr, "#43", issnet ? "Cidade" : "CodigoMunicipio", 7, 7, 0,
                   AbrasfV1Digitos(endereco.CodigoMunicipio), "Código do Município");
    Gerador.wCampo(tcStr, "#44", issnet ? "Estado" : "Uf", 2, 2, 0, endereco.UF, "Sigla da UF");
    Gerador.wCampo(tcStr, "#45", "Cep", 8, 8, 0, AbrasfV1Digitos(endereco.CEP), "CEP");
    Gerador.wGrupo("/Endereco");
  }

  const TContato& contato = tomador.Contato;
  if (Provedor == proNFSeBrasil) {
    Gerador.wCampo(tcStr, "#47", "Email", 1, 80, 1, contato.Email, "Endereço de Email");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, 11, 1, AbrasfV1Digitos(contato.Telefone), "Telefone");
  } else if (!contato.Telefone.empty() || !contato.Email.empty()) {
    Gerador.wGrupo("Contato");
    Gerador.wCampo(tcStr, "#46", "Telefone", 1, 11, 0, AbrasfV1Digitos(contato.Telefone), "Telefone");
    Gerador.wCampo(tcStr, "#47", "Email", 1, 80, 0, contato.Email, "Endereço de Email");
    Gerador.wGrupo("/Contato");
  }
  Gerador.wGrupo("/Tomador");
}

void TNFSeW_ABRASFv1::GerarIntermediarioServico() {
  const TIdentificacaoIntermediarioServico& intermediario = NFSe->IntermediarioServico;
  if (intermediario.RazaoSocial.empty() && intermediario.CpfCnpj.empty()) return;
  const std::string documento = AbrasfV1Digitos(intermediario.CpfCnpj);
  Gerador.wGrupo("IntermediarioServico");
  Gerador.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, 0, intermediario.RazaoSocial, "Razão Social ou Nome");
  Gerador.wGrupo("CpfCnpj");
  if (documento.size() > 11) {
    Gerador.wCampo(tcStr, "#49", "Cnpj", 14, 14, 1, documento, "CNPJ(MF)");
  } else {
    Gerador.wCampo(tcStr, "#49", "Cpf", 11, 11, 1, documento, "CPF");
  }
  Gerador.wGrupo("/CpfCnpj");
  Gerador.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, intermediario.InscricaoMunicipal,
                 "Inscrição Municipal");
  Gerador.wGrupo("/IntermediarioServico");
}

void TNFSeW_ABRASFv1::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& obra = NFSe->ConstrucaoCivil;
  if (obra.CodigoObra.empty()) return;
  Gerador.wGrupo("ConstrucaoCivil");
  Gerador.wCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, obra.CodigoObra, "Código da Obra");
  Gerador.wCampo(tcStr, "#52", "Art", 1, 15, 1, obra.Art, "Arte");
  Gerador.wGrupo("/ConstrucaoCivil");
}

void TNFSeW_ABRASFv1::GerarCondicaoPagamento() {
  const TCondicaoPagamento& condicao = NFSe->CondicaoPagamento;
  const TParcelasCollection& parcelas = condicao.Parcelas;
  if (Provedor == proBetha) {
    Gerador.wGrupo("CondicaoPagamento");
    if (condicao.QtdParcela <= 0) {
      Gerador.wCampo(tcStr, "#53", "Condicao", 1, 15, 1, "A_VISTA", "Forma de Pagamento");
    } else {
      Gerador.wCampo(tcStr, "#53", "Condicao", 1, 15, 1, CondicaoPagamentoNFSeParaTexto(condicao.Condicao),
                     "Forma de Pagamento");
      Gerador.wCampo(tcInt, "#54", "QtdParcela", 1, 3, 1, condicao.QtdParcela, "Quantidade de Parcelas");
      for (int i = 0; i < parcelas.Count(); ++i) {
        const TParcelasCollectionItem& parcela = *parcelas.GetItem(i);
        Gerador.wGrupo("Parcelas");
        Gerador.wCampo(tcInt, "#55", "Parcela", 1, 3, 1, parcela.Parcela, "Numero da Parcela");
        Gerador.wCampo(tcDatVcto, "#55", "DataVencimento", 10, 10, 1, AbrasfV1Data(parcela.DataVencimento),
                       "Data de vencimento");
        Gerador.wCampo(tcDe2, "#55", "Valor", 1, 18, 1, AbrasfV1Valor(parcela.Valor), "Valor da Parcela");
        Gerador.wGrupo("/Parcelas");
      }
    }
    Gerador.wGrupo("/CondicaoPagamento");
    return;
  }
  // The second form: only the instalments, each with its own payment condition code.
  if (condicao.QtdParcela <= 0) return;
  Gerador.wGrupo("CondicaoPagamento");
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& parcela = *parcelas.GetItem(i);
    Gerador.wGrupo("Parcelas");
    Gerador.wCampo(tcInt, "#53", "Condicao", 1, 15, 1, CondicaoPagamentoNFSeParaCodigo(parcela.Condicao),
                   "Forma de Pagamento");
    Gerador.wCampo(tcInt, "#55", "Parcela", 1, 3, 1, parcela.Parcela, "Numero da Parcela");
    Gerador.wCampo(tcDe2, "#55", "Valor", 1, 18, 1, AbrasfV1Valor(parcela.Valor), "Valor da Parcela");
    Gerador.wCampo(tcStr, "#55", "DataVencimento", 10, 10, 1, rtl::FormatDateTime("yyyy-mm-dd", parcela.DataVencimento),
                   "Data de vencimento");
    Gerador.wGrupo("/Parcelas");
  }
  Gerador.wGrupo("/CondicaoPagamento");
}

}  // namespace orvo::nfse_legacy
