#include "sat/qzd_cfe_canc_w.h"

#include "dfe/dfe_util.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::sat {

namespace {

using enum dfe::TOrvoTipoCampo;
using rtl::Variant;

constexpr std::string_view kInvalido = "Conteúdo inválido";
constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kMaiorQueMaximo = "Tamanho maior que o máximo permitido";
constexpr std::string_view kOcorrenciasAcimaDoMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr int kMaximoObservacoes = 10;
constexpr int kMaximoXCampo = 20;

// An attribute value inside a start tag, its XML special characters as entities.
std::string Atributo(std::string_view nome, std::string_view valor) {
  std::string texto(nome);
  texto.append("=\"").append(foundation::TraduzirEntidadesXml(valor)).append("\"");
  return texto;
}

std::string Versao(Currency valor) {
  return foundation::FloatParaTextoComSeparador(valor.ToDouble(), U'.', foundation::MontarMascaraDecimal(2, false));
}

// The value padded on the right with blanks to the length (never cut).
std::string CompletarComBrancos(std::string texto, int tamanho) {
  const int falta = tamanho - rtl::Utf8Length(texto);
  if (falta > 0) texto.append(static_cast<size_t>(falta), ' ');
  return texto;
}

}  // namespace

std::string TCFeCancW::ObterNomeArquivo() const {
  return foundation::FiltrarDigitos(FCFeCanc.infCFe.ID) + "-can-cfe.xml";
}

bool TCFeCancW::GerarXml(bool AApenasTagsAplicacao) {
  ApenasTagsAplicacao = AApenasTagsAplicacao;
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();
  Gerador.LayoutArquivoTXT.Clear();
  Gerador.ListaDeAlertas.Clear();
  Gerador.Opcoes.FNivelIdentacao = 0;

  Gerador.wTexto(foundation::kDeclaracaoXmlUtf8);
  if (Gerador.Opcoes.IdentarXML) Gerador.wTexto("\r\n");
  Gerador.wGrupo("CFeCanc");
  GerarInfCFe();
  GerarAssinatura();
  Gerador.wGrupo("/CFeCanc");
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TCFeCancW::GerarInfCFe() {
  const canc::TInfCFe& inf = FCFeCanc.infCFe;
  std::string grupo = "infCFe ";
  // The full document separates its attributes by two blanks, as the device writes them.
  if (!ApenasTagsAplicacao) grupo += Atributo("versao", Versao(inf.versao)) + "  " + Atributo("Id", IdDoCFe(inf.ID)) + "  ";
  grupo += Atributo("chCanc", inf.chCanc);
  Gerador.wGrupo(grupo, "A01");
  if (!ApenasTagsAplicacao) {
    Gerador.wCampo(tcDatCFe, "A02", "dEmi", 10, 10, 0, Variant::FromDateTime(inf.dEmi()), "Data de emissão");
    Gerador.wCampo(tcHorCFe, "A03", "hEmi", 8, 8, 0, Variant::FromDateTime(inf.hEmi()), "Hora de emissão");
  }
  GerarIde();
  GerarEmit();
  GerarDest();
  GerarTotal();
  GerarInfAdic();
  Gerador.wGrupo("/infCFe");
}

void TCFeCancW::GerarIde() {
  const canc::Tide& ide = FCFeCanc.ide;
  const bool completo = !ApenasTagsAplicacao;
  Gerador.wGrupo("ide", "B01");
  if (completo) {
    Gerador.wCampo(tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código da UF do emitente");
    if (!dfe::CodigoUFValido(ide.cUF)) Gerador.wAlerta("B02", "cUF", "Código da UF do emitente", kInvalido);
    Gerador.wCampo(tcStr, "B03", "cNF", 6, 6, 1, foundation::InteiroComZeros(ide.cNF, 6), "Código numérico");
    Gerador.wCampo(tcInt, "B04", "mod", 2, 2, 1, ide.modelo, "Modelo do documento fiscal");
    Gerador.wCampo(tcInt, "B05", "nserieSAT", 9, 9, 1, ide.nserieSAT, "Número de série do SAT");
    Gerador.wCampo(tcInt, "B06", "nCFe", 6, 6, 1, ide.nCFe, "Número do CF-e");
    Gerador.wCampo(tcDatCFe, "B07", "dEmi", 10, 10, 1, Variant::FromDateTime(ide.dEmi()), "Data de emissão");
    Gerador.wCampo(tcHorCFe, "B08", "hEmi", 8, 8, 0, Variant::FromDateTime(ide.hEmi()), "Hora de emissão");
    Gerador.wCampo(tcInt, "B09", "cDV", 1, 1, 1, ide.cDV, "Dígito verificador da chave de acesso");
  }
  Gerador.wCampoCNPJCPF("B11", "B11", ide.CNPJ);
  Gerador.wCampo(tcStr, "B12", "signAC", 344, 344, 1, ide.signAC, "Assinatura do aplicativo comercial");
  if (completo) {
    Gerador.wCampo(tcStr, "B13", "assinaturaQRCODE", 441, 441, 1, ide.assinaturaQRCODE,
                   "Assinatura digital para o QR Code");
  }
  Gerador.wCampo(tcInt, "B14", "numeroCaixa", 3, 3, 1, ide.numeroCaixa, "Número do caixa");
  Gerador.wGrupo("/ide");
}

void TCFeCancW::GerarEmit() {
  // Written also in the request, then with nothing inside.
  Gerador.wGrupo("emit", "C01");
  if (!ApenasTagsAplicacao) {
    const canc::TEmit& emit = FCFeCanc.Emit;
    const canc::TenderEmit& e = emit.EnderEmit;
    Gerador.wCampoCNPJCPF("C02", "C02a", emit.CNPJ);
    Gerador.wCampo(tcStr, "C03", "xNome", 1, 60, 1, emit.xNome, "Razão social do emitente");
    Gerador.wCampo(tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
    Gerador.wGrupo("enderEmit", "C05");
    Gerador.wCampo(tcStr, "C06", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    Gerador.wCampo(tcStr, "C07", "nro", 1, 60, 1, dfe::PreencherNumeroEndereco(Opcoes.AjustarTagNro, e.nro), "Número");
    Gerador.wCampo(tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    Gerador.wCampo(tcStr, "C09", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    Gerador.wCampo(tcStr, "C10", "xMun", 2, 60, 1, e.xMun, "Município");
    Gerador.wCampo(tcInt, "C11", "CEP", 8, 8, 1, e.CEP, "CEP");
    Gerador.wGrupo("/enderEmit");
    // An IE without digits still gives the element, as in the sale.
    Gerador.wCampo(tcStrOrig, "C12", "IE", 2, 14, 1, CompletarComBrancos(foundation::FiltrarDigitos(emit.IE), 12),
                   "Inscrição estadual do emitente");
    Gerador.wCampo(tcStr, "C13", "IM", 1, 15, 0, emit.IM, "Inscrição municipal do emitente");
  }
  Gerador.wGrupo("/emit");
}

void TCFeCancW::GerarDest() {
  // Written always; the buyer goes in it in the full document and in the requests of the
  // layouts before 0.07.
  Gerador.wGrupo("dest", "E01");
  if (!ApenasTagsAplicacao || FCFeCanc.infCFe.versao < Currency(0.07)) {
    Gerador.wCampoCNPJCPF("E02", "E03", FCFeCanc.Dest.CNPJCPF, false);
  }
  Gerador.wGrupo("/dest");
}

void TCFeCancW::GerarTotal() {
  Gerador.wGrupo("total", "W01");
  if (!ApenasTagsAplicacao) {
    Gerador.wCampo(tcDe2, "W11", "vCFe", 1, 15, 1, FCFeCanc.Total.vCFe.ToDouble(), "Valor total do CF-e");
  }
  Gerador.wGrupo("/total");
}

void TCFeCancW::GerarInfAdic() {
  const canc::TobsFiscoCollection& lista = FCFeCanc.InfAdic.obsFisco;
  if (lista.Count() == 0) return;
  Gerador.wGrupo("infAdic", "Z01");
  if (!ApenasTagsAplicacao) {
    if (lista.Count() > kMaximoObservacoes) {
      Gerador.wAlerta("Z03", "obsFisco", "Observação do fisco",
                      std::string(kOcorrenciasAcimaDoMaximo) + std::to_string(kMaximoObservacoes));
    }
    for (const canc::TobsFiscoCollectionItem* obs : lista) {
      const std::string xCampo = rtl::Trim(obs->xCampo);
      Gerador.wGrupo("obsFisco " + Atributo("xCampo", xCampo), "Z03");
      if (rtl::Utf8Length(xCampo) > kMaximoXCampo) {
        Gerador.wAlerta("Z04", "xCampo", "Identificação do campo", kMaiorQueMaximo);
      }
      if (xCampo.empty()) Gerador.wAlerta("Z04", "xCampo", "Identificação do campo", kNenhumValor);
      Gerador.wCampo(tcStr, "Z05", "xTexto", 1, 60, 1, obs->xTexto, "Conteúdo do campo");
      Gerador.wGrupo("/obsFisco");
    }
  }
  Gerador.wGrupo("/infAdic");
}

void TCFeCancW::GerarAssinatura() {
  FCFeCanc.signature.GerarEm(Gerador, Opcoes.GerarTagAssinatura, IdDoCFe(FCFeCanc.infCFe.ID));
}

}  // namespace orvo::sat
