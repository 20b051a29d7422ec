#include "nfse_legacy/escrita/pnfs_nfse_w_sigiss.h"

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The municipality whose line breaks inside values are CR LF.
constexpr std::string_view kSigIssMunicipioCrLf = "3127701";
constexpr size_t kSigIssTamanhoId = 15;

rtl::Variant SigIssValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string SigIssDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

std::string SigIssTrocarTodos(std::string texto, std::string_view de, std::string_view para) {
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

}  // namespace

std::string TNFSeW_SigISS::ObterNomeArquivo() { return SigIssDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_SigISS::GerarXml() {
  TNFSe& nota = Nota();
  const bool crLf = nota.Prestador.Endereco.CodigoMunicipio == kSigIssMunicipioCrLf;
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = crLf ? "\r\n" : QuebradeLinha;
  Gerador.Opcoes.DecimalChar = U',';

  // The root attribute is kept for the callers that read it; this layout writes none.
  if ((URL.empty() || URL.back() != '/') && !DefTipos.empty() && DefTipos.front() != '/') DefTipos.insert(0, "/");
  std::string nome = "xmlns";
  if (!rtl::Trim(Prefixo4).empty()) {
    std::string prefixo = Prefixo4;
    if (const size_t dois = prefixo.find(':'); dois != std::string::npos) prefixo.erase(dois, 1);
    nome += ":" + prefixo;
  }
  Atributo = " " + nome + "=\"" + URL + DefTipos + "\"";

  Gerador.wGrupo("GerarNota");
  const std::string id =
      std::string(kSigIssTamanhoId, '0') + SigIssDigitos(nota.IdentificacaoRps.Numero) + nota.IdentificacaoRps.Serie;
  nota.InfID.ID = id.substr(id.size() - kSigIssTamanhoId);
  // GerarNota's one part is DescricaoRps, the provider's login and data its first fields (as the
  // service's published schema has them): a DadosPrestador group beside it is no part of the
  // operation, and the service would read a note without its issuer.
  GerarDescricaoRps();
  Gerador.wGrupo("/GerarNota");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_SigISS::GerarCamposPrestador() {
  const TIdentificacaoPrestador& prestador = NFSe->Prestador;
  Gerador.wCampo(tcStr, "#01", "ccm", 1, 15, 0, std::to_string(prestador.Usuario), "");
  Gerador.wCampo(tcStr, "#02", "cnpj", 11, 14, 1, SigIssDigitos(prestador.Cnpj), "");
  // The password goes into the RPS as given; an alert about it names "***" instead.
  const int antes = Gerador.ListaDeAlertas.Count();
  Gerador.wCampo(tcStr, "#03", "senha", 1, 10, 1, prestador.Senha, "");
  const std::string segredo = rtl::Trim(prestador.Senha);
  for (int i = antes; !segredo.empty() && i < Gerador.ListaDeAlertas.Count(); ++i) {
    Gerador.ListaDeAlertas.SetStrings(i, SigIssTrocarTodos(Gerador.ListaDeAlertas[i], segredo, "***"));
  }
  Gerador.wCampo(tcStr, "#04", "crc", 1, 10, 0, prestador.crc, "");
  Gerador.wCampo(tcStr, "#05", "crc_estado", 1, 2, 0, prestador.crc_estado, "");
  Gerador.wCampo(tcDe2, "#06", "aliquota_simples", 1, 15, 0, SigIssValor(NFSe->Servico.Valores.AliquotaSN), "");
}

// The first rule that applies: the kind typed; no document; a CPF (11 characters as held); a CNPJ
// (14 characters as held) of the provider's municipality or of another one; else none.
std::string TNFSeW_SigISS::TipoTomador() const {
  const TNFSe& nota = *NFSe;
  const TIdentificacaoTomador& id = nota.Tomador.IdentificacaoTomador;
  if (!id.Tipo.empty()) return id.Tipo;
  if (id.CpfCnpj.empty()) return "1";
  if (id.CpfCnpj.size() == 11) return "2";
  if (id.CpfCnpj.size() == 14) {
    const bool mesmoMunicipio = SigIssDigitos(nota.Prestador.Endereco.CodigoMunicipio) ==
                                SigIssDigitos(nota.Tomador.Endereco.CodigoMunicipio);
    return mesmoMunicipio ? "3" : "4";
  }
  return std::string();
}

void TNFSeW_SigISS::GerarDescricaoRps() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  Gerador.wGrupo("DescricaoRps");
  GerarCamposPrestador();
  if (nota.id_sis_legado != 0) {
    Gerador.wCampo(tcStr, "#1", "id_sis_legado", 1, 15, 0, std::to_string(nota.id_sis_legado), "");
  }
  Gerador.wCampo(tcStr, "#2", "servico", 1, 15, 1, SigIssDigitos(nota.Servico.CodigoTributacaoMunicipio), "");
  Gerador.wCampo(tcStr, "#2", "situacao", 1, 2, 1, nota.Situacao, "");
  Gerador.wCampo(tcDe4, "#3", "valor", 1, 15, 1, SigIssValor(v.ValorServicos), "");
  Gerador.wCampo(tcDe4, "#4", "base", 1, 15, 1, SigIssValor(v.BaseCalculo), "");
  Gerador.wCampo(tcStr, "#5", "descricaoNF", 1, 150, 0, nota.Servico.Discriminacao, "");
  Gerador.wCampo(tcStr, "#6", "tomador_tipo", 1, 1, 1, TipoTomador(), "");
  Gerador.wCampo(tcStr, "#7", "tomador_cnpj", 1, 15, 1, SigIssDigitos(tomador.IdentificacaoTomador.CpfCnpj), "");
  Gerador.wCampo(tcStr, "#8", "tomador_email", 1, 100, 0, tomador.Contato.Email, "");
  Gerador.wCampo(tcStr, "#9", "tomador_ie", 1, 15, 0, tomador.IdentificacaoTomador.InscricaoEstadual, "");
  Gerador.wCampo(tcStr, "#10", "tomador_im", 1, 15, 0, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "#11", "tomador_razao", 1, 100, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "#12", "tomador_endereco", 1, 100, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "#13", "tomador_numero", 1, 10, 0, tomador.Endereco.Numero, "");
  Gerador.wCampo(tcStr, "#13", "tomador_complemento", 1, 50, 0, tomador.Endereco.Complemento, "");
  Gerador.wCampo(tcStr, "#14", "tomador_bairro", 1, 100, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "#15", "tomador_CEP", 1, 8, 1, SigIssDigitos(tomador.Endereco.CEP), "");
  Gerador.wCampo(tcStr, "#16", "tomador_cod_cidade", 1, 7, 1, SigIssDigitos(tomador.Endereco.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "#17", "tomador_fone", 1, 15, 0, tomador.Contato.Telefone, "");
  Gerador.wCampo(tcStr, "#18", "rps_num", 1, 15, 0, SigIssDigitos(nota.IdentificacaoRps.Numero), "");
  Gerador.wCampo(tcStr, "#19", "rps_serie", 1, 3, 0, nota.IdentificacaoRps.Serie, "");
  Gerador.wCampo(tcStr, "#20", "rps_dia", 1, 2, 0, rtl::FormatDateTime("dd", nota.DataEmissaoRps), "");
  Gerador.wCampo(tcStr, "#21", "rps_mes", 1, 2, 0, rtl::FormatDateTime("mm", nota.DataEmissaoRps), "");
  Gerador.wCampo(tcStr, "#22", "rps_ano", 1, 4, 0, rtl::FormatDateTime("yyyy", nota.DataEmissaoRps), "");
  Gerador.wCampo(tcDe4, "#23", "valor_inss", 1, 15, 0, SigIssValor(v.ValorInss), "");
  Gerador.wCampo(tcDe4, "#24", "valor_ir", 1, 15, 0, SigIssValor(v.ValorIr), "");
  Gerador.wCampo(tcDe4, "#25", "valor_pis", 1, 15, 0, SigIssValor(v.ValorPis), "");
  Gerador.wCampo(tcDe4, "#26", "valor_cofins", 1, 15, 0, SigIssValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe4, "#27", "valor_csll", 1, 15, 0, SigIssValor(v.ValorCsll), "");
  Gerador.wGrupo("/DescricaoRps");
}

}  // namespace orvo::nfse_legacy
