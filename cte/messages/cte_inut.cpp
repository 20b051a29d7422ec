#include "cte/messages/cte_inut.h"

#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::cte {

namespace {

using enum dfe::TOrvoTipoCampo;
using foundation::InteiroComZeros;
using namespace dfe::resposta;

constexpr int16_t kObrigatorio = 1;
constexpr std::string_view kMsgInvalido = "Conteúdo inválido";

}  // namespace

bool TinutCTe::GerarXML() {
  dfe::TGerador& g = Gerador;
  const std::string documento = foundation::FiltrarDigitos(CNPJ);
  ID = "ID" + InteiroComZeros(cUF, 2) + documento + InteiroComZeros(modelo, 2) + InteiroComZeros(serie, 3) +
       InteiroComZeros(nCTIni, 9) + InteiroComZeros(nCTFin, 9);
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.Clear();
  g.wGrupo("inutCTe xmlns=\"" + std::string(kNamespaceCTe) + "\" versao=\"" + Versao + "\"");
  g.wGrupo("infInut Id=\"" + ID + "\"");
  if (rtl::Utf8Length(ID) < 39) g.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
  g.wCampo(tcStr, "DP05", "tpAmb", 1, 1, kObrigatorio, dfe::TipoAmbienteParaCodigo(tpAmb), "Identificação do Ambiente");
  g.wCampo(tcStr, "DP06", "xServ", 10, 10, kObrigatorio, "INUTILIZAR");
  g.wCampo(tcInt, "DP07", "cUF", 2, 2, kObrigatorio, cUF, "Código IBGE da UF");
  if (!dfe::CodigoUFValido(cUF)) g.wAlerta("DP07", "cUF", "Código IBGE da UF", kMsgInvalido);
  if (ano > 2000) ano -= 2000;
  g.wCampo(tcInt, "DP08", "ano", 2, 2, kObrigatorio, ano, "Ano");
  g.wCampo(tcStr, "DP09", "CNPJ", 14, 14, kObrigatorio, documento, "CNPJ(MF)");
  if (!dfe::CNPJValido(documento)) g.wAlerta("DP09", "CNPJ", "CNPJ(MF)", kMsgInvalido);
  g.wCampo(tcInt, "DP10", "mod", 2, 2, kObrigatorio, modelo, "Modelo do Documento Fiscal");
  g.wCampo(tcInt, "DP11", "serie", 1, 3, kObrigatorio, serie, "Série do Documento Fiscal");
  g.wCampo(tcInt, "DP12", "nCTIni", 1, 9, kObrigatorio, nCTIni, "Numero inicial");
  g.wCampo(tcInt, "DP13", "nCTFin", 1, 9, kObrigatorio, nCTFin, "Numero final");
  if (nCTFin < nCTIni) g.wAlerta("DP13", "nCTFin", "Numero final", "O numero final não pode ser menor que o inicial");
  // The reason is prepared here (entities written), so the generator takes it as it is.
  g.wCampo(tcStr, "CP14", "xJust", 15, 255, kObrigatorio,
           foundation::PrepararTextoParaXml(true, xJust, true, ";", true), "Justificativa", false);
  g.wGrupo("/infInut");
  if (!signature.URI.empty()) {
    signature.Gerador.Opcoes.IdentarXML = g.Opcoes.IdentarXML;
    signature.GerarXML();
    g.wTexto(signature.Gerador.ArquivoFormatoXML);
  }
  g.wGrupo("/inutCTe");
  return g.ListaDeAlertas.Count() == 0;
}

bool TinutCTe::LerXML(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  return LerXMLFromString(linhas.Text());
}

bool TinutCTe::LerXMLFromString(const std::string& AXML) {
  return LerSemExcecao([&] {
    dfe::TLeitor& l = Leitor;
    l.Arquivo = AXML;
    l.Grupo = AXML;
    if (!l.rExtrai(1, "infInut").empty()) {
      ID = rtl::VarToStr(l.rAtributo("Id"));
      Versao = rtl::VarToStr(l.rAtributo("versao"));
      tpAmb = Ambiente(l);
      cUF = Inteiro(l, "cUF");
      ano = Inteiro(l, "ano");
      CNPJ = Texto(l, "CNPJ");
      modelo = Inteiro(l, "mod");
      serie = Inteiro(l, "serie");
      nCTIni = Inteiro(l, "nCTIni");
      nCTFin = Inteiro(l, "nCTFin");
      xJust = Texto(l, "xJust");
    }
    if (!l.rExtrai(1, "Signature").empty()) {
      signature.URI = rtl::VarToStr(l.rAtributo("URI", "Reference"));
      signature.DigestValue = Texto(l, "DigestValue");
      signature.SignatureValue = Texto(l, "SignatureValue");
      signature.X509Certificate = Texto(l, "X509Certificate");
    }

    TRetInutCTe resposta;
    resposta.Leitor.Arquivo = AXML;
    const bool lido = resposta.LerXml();
    if (ID.empty()) {
      ID = resposta.Id;
      tpAmb = resposta.tpAmb;
    }
    TRetInutCTe& r = RetInutCTe;
    r.Id = resposta.Id;
    r.tpAmb = resposta.tpAmb;
    r.verAplic = resposta.verAplic;
    r.cStat = resposta.cStat;
    r.xMotivo = resposta.xMotivo;
    r.cUF = resposta.cUF;
    r.xJust = resposta.xJust;
    r.ano = resposta.ano;
    r.CNPJ = resposta.CNPJ;
    r.Modelo = resposta.Modelo;
    r.Serie = resposta.Serie;
    r.nCTIni = resposta.nCTIni;
    r.nCTFin = resposta.nCTFin;
    r.dhRecbto = resposta.dhRecbto;
    r.nProt = resposta.nProt;
    return lido;
  });
}

}  // namespace orvo::cte
