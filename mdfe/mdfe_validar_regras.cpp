// mdfe/mdfe_validar_regras.cpp
#include "mdfe/mdfe_validar_regras.h"

#include "dfe/dfe_util.h"
#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

namespace {

constexpr const char* kQuebraDeLinha = "\r\n";

// The first unloading municipality, or none: a manifest that names none carries no documents
// there, so the rules about what it carries pass.
const TinfMunDescargaCollectionItem* PrimeiraDescarga(const TMDFe& m) {
  return m.infDoc.infMunDescarga.Count() > 0 ? m.infDoc.infMunDescarga.Items(0) : nullptr;
}

}  // namespace

TMDFeValidarRegras::TMDFeValidarRegras(const TMDFe* AOwner) : MDFe(AOwner) {}

void TMDFeValidarRegras::AdicionarErro(const char* mensagem) {
  Erros += mensagem;
  Erros += kQuebraDeLinha;
}

bool TMDFeValidarRegras::Validar(rtl::TDateTime Agora) {
  (void)Agora;
  Erros.clear();
  const TMDFe& m = *MDFe;
  const TIde& ide = m.Ide;
  const TinfMunDescargaCollectionItem* descarga = PrimeiraDescarga(m);

  // 227: the authority's check of the key's digit is left to it.
  if (m.emit.enderEmit.UF != UF) AdicionarErro("247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service");
  if (ide.tpAmb != Ambiente)
    AdicionarErro("252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service");
  // The key's year, after "MDFe" and the state code, compared as text.
  const std::string ano = m.infMDFe.Id.size() > 6 ? m.infMDFe.Id.substr(6, 2) : std::string();
  if (ano < "12") AdicionarErro("666-Rejeição: Ano da chave de acesso é inferior a 2012");
  if (ide.tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado && descarga && descarga->infCTe.Count() > 0)
    AdicionarErro(
        "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador Serviço "
        "de Transporte que emitirá CTe Globalizado");
  if (ide.tpEmit == TTpEmitenteMDFe::teTranspCTeGlobalizado &&
      (ide.UFIni != ide.UFFim || ide.UFIni == "EX" || ide.UFFim == "EX"))
    AdicionarErro("541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior");
  if (ide.tpEmit == TTpEmitenteMDFe::teTransportadora && descarga && descarga->infNFe.Count() > 0)
    AdicionarErro(
        "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte");
  if (ide.tpEmit == TTpEmitenteMDFe::teTranspCargaPropria && descarga && descarga->infCTe.Count() > 0)
    AdicionarErro(
        "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente "
        "Transporte de Carga Própria");
  if (std::to_string(m.emit.enderEmit.cMun).substr(0, 2) != std::to_string(CodigoUF))
    AdicionarErro("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  if (VersaoDF == TVersaoMDFe::ve300 && ide.tpTransp != TTransportadorMDFe::ttNenhum &&
      ide.tpEmit == TTpEmitenteMDFe::teTranspCargaPropria && ide.modal == TModalMDFe::moRodoviario &&
      (m.rodo.veicTracao.prop.CNPJCPF.empty() || m.rodo.veicTracao.prop.CNPJCPF == m.emit.CNPJCPF))
    AdicionarErro("458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido");
  if (!dfe::CodigoNumericoAceito(ide.cMDF, ide.nMDF, 8))
    AdicionarErro("897-Rejeição: Código numérico em formato inválido ");

  if (Erros.empty()) return true;
  Erros = "Erro(s) nas Regras de negócios do Manifesto: " + std::to_string(ide.nMDF) + kQuebraDeLinha + Erros;
  return false;
}

}  // namespace orvo::mdfe
