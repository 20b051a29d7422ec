#include "nfse_legacy/escrita/pnfs_nfse_w_lencois.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant LencoisValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string LencoisDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

}  // namespace

std::string TNFSeW_Lencois::ObterNomeArquivo() { return LencoisDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Lencois::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  DefTipos = ServicoEnviar;
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty()) DefTipos.insert(0, "/");
  if (!rtl::Trim(Prefixo4).empty()) {
    std::string nome = Prefixo4;
    if (const size_t dois = nome.find(':'); dois != std::string::npos) nome.erase(dois, 1);
    Atributo = " xmlns:" + nome + "=\"" + URL + DefTipos + "\"";
  } else {
    Atributo = " xmlns=\"" + URL + DefTipos + "\"";
  }

  Gerador.wGrupo("Nota" + Atributo);
  nota.InfID.ID = LencoisDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  Gerador.wCampo(tcStr, "", "Versao", 1, 30, 1, "1.1", "");
  Gerador.wCampo(tcStr, "", "InscricaoMunicipal", 1, 5, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wGrupo("PASNF");
  Gerador.wCampo(tcInt, "", "Numero", 1, 5, 1, nota.Numero, "");
  Gerador.wCampo(tcDat, "", "Data", 10, 10, 1, rtl::Variant::FromDateTime(nota.DataEmissao), "");
  Gerador.wGrupo("/PASNF");
  GerarTomador();
  if (!nota.Servico.CodigoMunicipio.empty()) {
    Gerador.wCampo(tcInt, "", "CidadeExecucao", 1, 7, 1, nota.Servico.CodigoMunicipio, "");
  }
  Gerador.wCampo(tcStr, "", "Descricao", 1, 1000, 1, nota.Servico.Descricao, "");
  GerarValores();
  Gerador.wGrupo("/Nota");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_Lencois::GerarTomador() {
  const TNFSe& nota = *NFSe;
  const TDadosTomador& tomador = nota.Tomador;
  // A note without any taker data has an empty taker element, and no alert for it.
  if (tomador.IdentificacaoTomador.CpfCnpj.empty() && tomador.RazaoSocial.empty() &&
      tomador.Endereco.Endereco.empty() && tomador.Contato.Telefone.empty() && tomador.Contato.Email.empty()) {
    Gerador.wCampo(tcStr, "", "Tomador", 0, 1, 1, "", "");
    return;
  }
  Gerador.wGrupo("Tomador");
  // A taker abroad has no Brazilian document.
  if (tomador.Endereco.UF != "EX") {
    Gerador.wCampo(tcStr, "", "CPF_CNPJ", 11, 14, 1, LencoisDigitos(tomador.IdentificacaoTomador.CpfCnpj), "");
  }
  Gerador.wCampo(tcStr, "", "Nome", 1, 50, 0, tomador.RazaoSocial, "");
  Gerador.wGrupo("Endereco");
  Gerador.wCampo(tcStr, "", "Logradouro", 1, 95, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "", "Numero", 1, 15, 1, tomador.Endereco.Numero, "");
  Gerador.wCampo(tcStr, "", "Complemento", 1, 20, 1, tomador.Endereco.Complemento, "");
  Gerador.wCampo(tcStr, "", "Bairro", 1, 75, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "", "Municipio", 7, 7, 1, LencoisDigitos(tomador.Endereco.CodigoMunicipio), "");
  Gerador.wGrupo("/Endereco");
  if (!tomador.Contato.Email.empty()) Gerador.wCampo(tcStr, "", "Email", 1, 50, 0, tomador.Contato.Email, "");
  // Decided by the provider's document: a company provider (a CNPJ) is "0".
  Gerador.wCampo(tcStr, "", "Particular", 1, 1, 1, LencoisDigitos(nota.Prestador.Cnpj).size() > 11 ? "0" : "1", "");
  Gerador.wGrupo("/Tomador");
}

void TNFSeW_Lencois::GerarValores() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  Gerador.wCampo(tcDe2, "", "ValorTotal", 1, 15, 1, LencoisValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe2, "", "ValorDeducao", 1, 15, 1, LencoisValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe6, "", "Aliquota", 1, 7, 1, rtl::Variant(v.Aliquota), "");
  if (nota.OptanteSimplesNacional == snNao) {
    Gerador.wCampo(tcDe2, "", "ValorPIS", 1, 15, 1, LencoisValor(v.ValorPis), "");
    Gerador.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 1, LencoisValor(v.ValorCofins), "");
  }
  Gerador.wCampo(tcDe2, "", "RetencaoIRRF", 1, 15, 1, LencoisValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "RetencaoINSS", 1, 15, 1, LencoisValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "RetencaoPIS", 1, 15, 1, LencoisValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "RetencaoCOFINS", 1, 15, 1, LencoisValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "RetencaoCSLL", 1, 15, 1, LencoisValor(v.ValorCsll), "");
  Gerador.wCampo(tcInt, "", "EnviarEmail", 1, 1, 1, "1", "");
  Gerador.wCampo(tcInt, "", "TributacaoISS", 1, 2, 1, "0", "");
  // The ISS collected in another municipality: only for a service rendered in another one than
  // the provider's (a place of the service alone, the provider's own, is no collection elsewhere);
  // the taker obliged to withhold it only when the ISS is withheld.
  const std::string& municipio = nota.PrestadorServico.Endereco.CodigoMunicipio;
  if (nota.Servico.MunicipioIncidencia > 0 && !municipio.empty() &&
      municipio != std::to_string(nota.Servico.MunicipioIncidencia)) {
    Gerador.wGrupo("RecolhimentoFora");
    Gerador.wCampo(tcDe6, "", "Aliquota", 1, 8, 1, rtl::Variant(v.Aliquota), "");
    Gerador.wCampo(tcInt, "", "Obrigacao", 1, 1, 1, v.IssRetido == stNormal ? "0" : "1", "");
    Gerador.wGrupo("/RecolhimentoFora");
  }
}

}  // namespace orvo::nfse_legacy
